/*
 * Ties a reading of a data set to an object's lifetime: the constructor registers it, End or the
 * destructor withdraws it, and moving hands over the id so that it is withdrawn once.
 */
#include "datareading.h"

#include "dataset.h"

#include <utility>

DataReading::DataReading(DataSet* data, const QString& work, const std::vector<int>& columns)
    : m_Data(data)
    , m_Id(data ? data->BeginReading(work, columns) : 0)
{
}

DataReading::~DataReading()
{
    End();
}

DataReading::DataReading(DataReading&& other) noexcept
    : m_Data(std::exchange(other.m_Data, nullptr))
    , m_Id(std::exchange(other.m_Id, 0))
{
}

DataReading& DataReading::operator=(DataReading&& other) noexcept
{
    if (this != &other) {
        End();
        m_Data = std::exchange(other.m_Data, nullptr);
        m_Id = std::exchange(other.m_Id, 0);
    }
    return *this;
}

void DataReading::Add(int attribute)
{
    if (IsActive())
        m_Data->AddToReading(m_Id, attribute);
}

// A second call finds no active reading and does nothing.
void DataReading::End()
{
    if (IsActive())
        m_Data->EndReading(m_Id);
    m_Data = nullptr;
    m_Id = 0;
}
