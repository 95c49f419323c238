#ifndef COLUMNPROPOSAL_H
#define COLUMNPROPOSAL_H

#include <QStringList>
#include <QVector>

class DataSet;
class QComboBox;
class QLabel;
class QWidget;

// What a chooser of several columns proposes before the user picks: the
// columns whose names say what the boxes ask for ("Acc_X", "Acc_Y", "Acc_Z";
// "GPS_Latitude", "GPS_Longitude"; "Pitch", "Roll"; "Heading", "Speed"),
// distinct from each other. The columns the program writes count too: the
// dead-reckoning wizard's heading ("Head_Yaw_Angle") and speed ("VeDBA",
// "Constant_Speed") come right after a column named "Heading" or "Speed".
// A chooser that proposed the first column in every box would show a
// diagonal, a point or an empty map until the user corrected every box.
//
// Names are compared without regard to case and separators between a stem
// and an axis letter ("Acc_X", "acc x", "AccX"). Where several families
// match, one holding the caller's preferred word, or its initials, comes
// first ("dynamic": "Dynamic X Acc"; "gps": "GPS_Latitude"; "dr":
// "DR_Latitude", "dead_reckoning_lat"), then the plain one ("Acc_X"
// before "Acc_X_Cor"), then the first one in column order. Without a complete family nothing is proposed
// and the chooser keeps its own default.
class ColumnProposal
{
public:
    enum Kind {
        Acceleration, // x, y, z of the accelerometer
        Compass,      // x, y, z of the magnetometer
        Position,     // latitude, longitude
        PitchRoll,    // pitch, roll
        HeadingSpeed, // heading, speed
        Speed,        // a speed alone
    };

    // Number of boxes of a chooser of this kind (3, 2 or 1).
    static int SlotCount(Kind kind);

    // The proposed column index for every box, or an empty list when the
    // names hold no complete, distinct set.
    static QVector<int> Match(Kind kind, const QStringList& names, const QString& preferredWord = QString());

    // Match, or `fallback` where the names say nothing: one index per box,
    // -1 for none; a shorter list is filled with 0, the first column, which
    // also replaces an index past the columns. Every index is -1 for a data
    // set without columns.
    static QVector<int> Propose(Kind kind, const QStringList& names, const QVector<int>& fallback = {},
                                const QString& preferredWord = QString());
    static QVector<int> Propose(Kind kind, const DataSet* data, const QVector<int>& fallback = {},
                                const QString& preferredWord = QString());

    // What a chooser whose boxes must hold columns of this kind says when no
    // name fits: any column would be a guess (a path of Acc_X against Acc_X
    // on an empty map), so the boxes stay empty and the user is told why.
    static QString NoColumnFitsText(Kind kind);
};

// Sets the current entries of a chooser's combo boxes (each listing the
// attribute names in column order) to the proposal. (UI code:
// columnproposalui.cpp.)
void ProposeColumns(const QList<QComboBox*>& boxes, ColumnProposal::Kind kind, const DataSet* data,
                    const QVector<int>& fallback = {}, const QString& preferredWord = QString());

// For choosers that only make sense on columns of the kind (positions,
// heading and speed): sets the boxes to the matching columns and returns
// true, or leaves every box empty and returns false when no name fits.
// Columns in `excluded` (another chooser's proposal: the GPS pair where the
// dead-reckoned one is asked for) are never proposed.
bool ProposeMatchingColumns(const QList<QComboBox*>& boxes, ColumnProposal::Kind kind, const DataSet* data,
                            const QString& preferredWord = QString(), const QVector<int>& excluded = {});

// A wrapped line holding NoColumnFitsText, for the chooser's form. It goes
// once every one of `boxes` holds a column: the user has picked them.
QLabel* NewNoColumnFitsLabel(ColumnProposal::Kind kind, QWidget* parent, const QList<QComboBox*>& boxes = {});

#endif // COLUMNPROPOSAL_H
