#ifndef PICTUREKEY_H
#define PICTUREKEY_H

#include <QSize>
#include <QVector>
#include <initializer_list>

class DataSet;

// What a cached picture of the data was built from: the data set and its
// revision (which every change of values, rows or columns renews), the
// picture's size and whatever else the view draws by (its columns, bins,
// axis ranges, rows). A view keeps the key of the picture it holds and
// builds anew when the key of now differs, so that no picture outlives the
// values, rows or size it shows, whether or not the change reached the view
// in another way. A user's axis range changes no revision: a view that
// draws one passes it among the inputs.
//
// A plain value of a few words; making one reads the revision only.
class PictureKey
{
public:
    // No picture.
    PictureKey() = default;
    PictureKey(const DataSet* data, const QSize& size, std::initializer_list<double> inputs = {});
    PictureKey(const DataSet* data, const QSize& size, const QVector<double>& inputs);

    bool IsNull() const { return !m_Built; }
    bool operator==(const PictureKey& other) const;
    bool operator!=(const PictureKey& other) const { return !(*this == other); }

private:
    bool m_Built = false;
    const DataSet* m_Data = nullptr;
    quint64 m_Revision = 0;
    QSize m_Size;
    QVector<double> m_Inputs;
};

#endif // PICTUREKEY_H
