#ifndef DATAPROCESSORDIALOGS_H
#define DATAPROCESSORDIALOGS_H

#include "DataHandler/Processor/dataprocessor.h"

// The asking layer of DataProcessor: each operation asks for its parameters
// in its dialog (through ModalSeam) and then runs the matching Derive*
// member. A subclass in the UI library, so that engine code, which sees
// only DataProcessor, can neither compile nor link a call that opens a
// dialog. The operations of the "Derive Attributes" menu are defined in
// dataprocessordialogs.cpp, the further ones in furtheroperationdialogs.cpp.
class DataProcessorDialogs : public DataProcessor
{
public:
    // Runs operation id (either group) on the data set, asking for its
    // parameters first. False when there is no (usable) data set, for an
    // unknown id, when the user cancels, and when the parameters are refused
    // (GetErrorText then says why; it stays empty for a cancel).
    bool Process(int id);
    // From this many rows on, Process shows a progress dialog with Cancel
    // while an operation computes (unless a reporter was set).
    static const int kProgressDialogRows = 1000000;

private:
    bool ProcessOperation(int id);
    bool movingAverage();
    bool odba();
    bool basicFunction();
    bool derivative();
    bool normalize();
    bool normalizeVector();
    bool vedba();
    bool pitchRoll();
    bool staticDynAcc();
    bool ProcessFurther(int id);
    bool gpsImport();
    bool exportKML();
    bool compassCorrection3D();
    bool compassCorrection();
    bool compassOffset();
    bool compassSoftIron();
    bool constantValue();
    bool correctSpeed();
    bool deadReckoning();
    bool energy();
    bool heading();
    bool rotate();
    bool threshold();
};

#endif // DATAPROCESSORDIALOGS_H
