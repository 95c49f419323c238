#ifndef DATAPROCESSOR_H
#define DATAPROCESSOR_H

#include <QString>

// Derives new attributes (columns) of a data set.
class DataProcessor
{
public:
    // Number of operations offered in the "Derive Attributes" menu.
    static const int kOperationCount = 9;
    // Menu text of an operation id; "" for any other id.
    static QString GetOperationName(int id);
};

#endif // DATAPROCESSOR_H
