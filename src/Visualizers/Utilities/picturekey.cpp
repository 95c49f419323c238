/*
 * Captures a data set's address and revision with the drawing inputs, and compares two such
 * captures field by field. The data set is read only during construction, so comparing never
 * touches it.
 */
#include "picturekey.h"

#include "DataHandler/dataset.h"

PictureKey::PictureKey(const DataSet* data, const QSize& size, std::initializer_list<double> inputs)
    : PictureKey(data, size, QVector<double>(inputs))
{
}

// Without data the revision is 0, yet the key still differs from a default one through m_Built.
PictureKey::PictureKey(const DataSet* data, const QSize& size, const QVector<double>& inputs)
    : m_Built(true)
    , m_Data(data)
    , m_Revision(data ? data->GetRevision() : 0)
    , m_Size(size)
    , m_Inputs(inputs)
{
}

bool PictureKey::operator==(const PictureKey& other) const
{
    return m_Built == other.m_Built && m_Data == other.m_Data && m_Revision == other.m_Revision
           && m_Size == other.m_Size && m_Inputs == other.m_Inputs;
}
