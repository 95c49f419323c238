#ifndef DATAITEM_H
#define DATAITEM_H

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class DataSet;

// Recorded type of an attribute (column).
enum AttributeType {
    Date = 0,
    Time = 1,
    AccX = 2,
    AccY = 3,
    AccZ = 4,
    DynX = 5,
    DynY = 6,
    DynZ = 7,
    AccX2 = 8,
    AccY2 = 9,
    AccZ2 = 10,
    MagX = 11,
    MagY = 12,
    MagZ = 13,
    Pressure = 14,
    Other = 15
};

// One row of a data set: a time text and one value per attribute.
//
// A row made with `new DataItem()` keeps its own values until it is handed to
// a DataSet with DataSet::AddItem. From then on its values and time text live
// in the set (so a week of samples does not cost one heap list per row);
// the object stays valid and keeps its meaning: GetValue(j) is the row's value
// of attribute j, AddValue appends the value of the attribute added last.
class DataItem
{
public:
    DataItem();
    // The count is a size hint only: the row starts with no values.
    explicit DataItem(int valueCount);
    ~DataItem();

    DataItem(const DataItem&) = delete;
    DataItem& operator=(const DataItem&) = delete;

    void AddValue(double value);
    void SetValues(const QStringList& fields);
    inline double GetValue(int attribute) const;
    void SetValue(int index, double value);
    void RemoveValue(int index);
    int GetValueCount() const;
    double GetFirstValue() const;
    double GetLastValue() const;

    QString GetTime() const;
    void SetTime(const QString& time);

    static QString GetAttributeTypeName(AttributeType type);
    static QString GetAttributeTypeName(int type);
    static AttributeType GetAttributeType(const QString& name);

    // A row that lives in a set's columns from the start (no own values);
    // only the set can make the tag.
    class RowTag
    {
        friend class DataSet;
        RowTag() = default;
    };
    DataItem(RowTag, DataSet* set, int row);

private:
    friend class DataSet;

    struct Detached
    {
        QString time;
        std::vector<double> values;
    };

    DataSet* m_Set = nullptr; // owning set, null while detached
    int m_Row = -1;           // position in the owning set
    // Values and time text of a row not yet in a set; a set keeps both.
    std::unique_ptr<Detached> m_Detached;
};

// DataSet defines DataItem::GetValue inline once both classes are complete.
#include "dataset.h"

#endif // DATAITEM_H
