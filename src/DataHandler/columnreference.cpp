/*
 * Re-examines a remembered column choice against a data set as it now stands. Check holds the
 * tests; Values and the two Follow methods go through it, and FollowAll runs FollowUnique for a
 * whole list of names. These methods change neither the reference nor the data set: a moved column
 * comes back as a new reference.
 */
#include "DataHandler/columnreference.h"

#include "DataHandler/dataset.h"

#include <QCoreApplication>

ColumnReference::ColumnReference(const DataSet* data, int index, const QString& name)
    : m_DataSet(data)
    , m_Index(index)
    , m_Name(name)
{
}

ColumnReference ColumnReference::Named(const DataSet* data, const QString& name)
{
    return ColumnReference(data, data ? data->GetAttributeIndex(name) : -1, name);
}

ColumnReference::Problem ColumnReference::Check(const DataSet* data) const
{
    if (!data)
        return Problem::NoDataSet;
    if (m_DataSet && m_DataSet != data)
        return Problem::OtherDataSet;
    // Must stay ahead of the name and length tests, which use m_Index on data.
    if (m_Index < 0 || m_Index >= data->GetAttributeCount())
        return Problem::Missing;
    if (!m_Name.isEmpty() && data->GetAttributeName(m_Index) != m_Name)
        return Problem::Renamed;
    if (data->GetColumnLength(m_Index) != data->GetItemCount())
        return Problem::WrongLength;
    return Problem::None;
}

const double* ColumnReference::Values(const DataSet* data) const
{
    return IsValid(data) ? data->GetColumnData(m_Index) : nullptr;
}

ColumnReference ColumnReference::Follow(const DataSet* data) const
{
    if (IsValid(data))
        return *this;
    // Refusals keep the name, so calling Follow on the result can still find the column once it is
    // back.
    ColumnReference gone(m_DataSet, -1, m_Name);
    if (!data || m_Name.isEmpty() || (m_DataSet && m_DataSet != data) || !data->GetAttributeNames())
        return gone;
    const QStringList& names = *data->GetAttributeNames();
    const int first = names.indexOf(m_Name);
    // A second hit from first + 1 on means two columns share the name, and neither can be
    // preferred.
    if (first < 0 || names.indexOf(m_Name, first + 1) >= 0)
        return gone;
    return ColumnReference(m_DataSet, first, m_Name);
}

ColumnReference ColumnReference::FollowUnique(const DataSet* data) const
{
    const ColumnReference followed = Follow(data);
    // Past the first test data cannot be null, because Follow gives index -1 for a null set.
    if (followed.m_Index < 0 || m_Name.isEmpty() || data->GetAttributeNames()->count(m_Name) == 1)
        return followed;
    return ColumnReference(m_DataSet, -1, m_Name);
}

QVector<int> ColumnReference::FollowAll(const QStringList& before, const DataSet* data)
{
    QVector<int> now(before.size(), -1);
    // With Acc_X, Speed, Depth before and Speed since removed, the result is 0, -1, 1.
    for (int i = 0; i < before.size(); ++i)
        now[i] = ColumnReference(data, i, before[i]).FollowUnique(data).GetIndex();
    return now;
}

QString ColumnReference::ChooseText(const QString& what)
{
    return QCoreApplication::translate("ColumnReference", "Error - Choose %1 of the data set.").arg(what);
}

QString ColumnReference::MissingText(const QString& name, const QString& writer)
{
    return QCoreApplication::translate("ColumnReference", "Error - The column \"%1\" is missing; %2.")
        .arg(name, writer);
}
