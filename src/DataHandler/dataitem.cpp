/*
 * Implements one row as a handle with two states. While m_Set is null, the values and time text
 * sit in m_Detached; once a DataSet holds the row, the methods forward to that set by m_Row and
 * m_Detached is null. Writes inside a set can be refused while a DataReading stands, and the set
 * records those that go through for its observers. The static functions translate between
 * attribute types and their texts.
 */
#include "dataitem.h"

#include <QtDebug>

DataItem::DataItem()
    : m_Detached(new Detached())
{
}

DataItem::DataItem(int valueCount)
    : m_Detached(new Detached())
{
    // A negative count cast to size_t would ask for an enormous reservation.
    if (valueCount > 0)
        m_Detached->values.reserve(static_cast<size_t>(valueCount));
}

// m_Detached stays null here, so the methods must test m_Set before they touch it.
DataItem::DataItem(RowTag, DataSet* set, int row)
    : m_Set(set)
    , m_Row(row)
{
}

DataItem::~DataItem() = default;

void DataItem::AddValue(double value)
{
    if (m_Set)
        m_Set->AddRowValue(m_Row, value);
    else
        m_Detached->values.push_back(value);
}

void DataItem::SetValues(const QStringList& fields)
{
    // A row of a set that work reads keeps its values (DataSet::BeginReading).
    if (m_Set && m_Set->Refused())
        return;
    if (!m_Set) {
        m_Detached->values.clear();
        m_Detached->values.reserve(static_cast<size_t>(fields.size()));
        for (const QString& field : fields)
            m_Detached->values.push_back(field.toDouble()); // 0 when it does not convert
        return;
    }
    // Inside a set the row keeps its place in the columns: overwrite what it
    // has, append what is new, remove what is left over.
    const int have = GetValueCount();
    // With three values held, five fields overwrite 0 to 2 and append two; two fields overwrite 0
    // and 1 and remove value 2.
    const int want = fields.size();
    for (int i = 0; i < want; ++i) {
        const double v = fields.at(i).toDouble();
        if (i < have)
            m_Set->m_Columns[static_cast<size_t>(i)][static_cast<size_t>(m_Row)] = v;
        else
            m_Set->AddRowValue(m_Row, v);
    }
    // Highest index first, so that removing one value does not shift those still to go.
    for (int i = have - 1; i >= want; --i)
        m_Set->RemoveRowValue(m_Row, i);
    m_Set->Touch();
    m_Set->NoteAllValues();
}

void DataItem::SetValue(int index, double value)
{
    // Indices outside the row are ignored; a new value goes in through AddValue.
    if (index < 0 || index >= GetValueCount())
        return;
    if (m_Set) {
        // Asks about this one column, so writes to columns that no reading keeps still go through.
        if (m_Set->Refused(index))
            return;
        m_Set->m_Columns[static_cast<size_t>(index)][static_cast<size_t>(m_Row)] = value;
        m_Set->Touch();
        m_Set->NoteValues(index);
    } else {
        m_Detached->values[static_cast<size_t>(index)] = value;
    }
}

void DataItem::RemoveValue(int index)
{
    if (index < 0 || index >= GetValueCount())
        return;
    if (m_Set)
        m_Set->RemoveRowValue(m_Row, index);
    else
        m_Detached->values.erase(m_Detached->values.begin() + index);
}

int DataItem::GetValueCount() const
{
    if (m_Set)
        return m_Set->GetValueCount(m_Row);
    return static_cast<int>(m_Detached->values.size());
}

double DataItem::GetFirstValue() const
{
    return GetValue(0);
}

double DataItem::GetLastValue() const
{
    return GetValue(GetValueCount() - 1);
}

QString DataItem::GetTime() const
{
    if (m_Set)
        return m_Set->GetRowTime(m_Row);
    return m_Detached->time;
}

void DataItem::SetTime(const QString& time)
{
    if (m_Set)
        m_Set->SetRowTime(m_Row, time);
    else
        m_Detached->time = time;
}

QString DataItem::GetAttributeTypeName(AttributeType type)
{
    return GetAttributeTypeName(static_cast<int>(type));
}

// Types 8 to 10 share the texts of 2 to 4, so a type cannot be recovered from its text.
QString DataItem::GetAttributeTypeName(int type)
{
    switch (type) {
    case 0: return QStringLiteral("Date");
    case 1: return QStringLiteral("Time");
    case 2: case 8: return QStringLiteral("Acc X");
    case 3: case 9: return QStringLiteral("Acc Y");
    case 4: case 10: return QStringLiteral("Acc Z");
    case 5: return QStringLiteral("Dyn X");
    case 6: return QStringLiteral("Dyn Y");
    case 7: return QStringLiteral("Dyn Z");
    case 11: return QStringLiteral("Mag X");
    case 12: return QStringLiteral("Mag Y");
    case 13: return QStringLiteral("Mag Z");
    case 14: return QStringLiteral("Pressure");
    case 15: return QStringLiteral("Other");
    default: return QStringLiteral("N/A");
    }
}

// Matches exactly, including case; DynX gives "Dyn X" above, yet that text comes back as Other.
AttributeType DataItem::GetAttributeType(const QString& name)
{
    // Only these texts are known; "Date" and everything else is Other.
    if (name == QLatin1String("Time")) return Time;
    if (name == QLatin1String("Acc X")) return AccX;
    if (name == QLatin1String("Acc Y")) return AccY;
    if (name == QLatin1String("Acc Z")) return AccZ;
    if (name == QLatin1String("Com X")) return MagX;
    if (name == QLatin1String("Com Y")) return MagY;
    if (name == QLatin1String("Com_Z")) return MagZ;
    return Other;
}
