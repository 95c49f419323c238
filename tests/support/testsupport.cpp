#include "testsupport.h"

#include "DataHandler/dataset.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace TestSupport {

QString Fixture(const QString& name)
{
    return QDir(QStringLiteral(KELVORA_FIXTURES_DIR)).filePath(name);
}

DataSet* MakeDataSet(const QStringList& names, const std::vector<std::vector<double>>& rows)
{
    auto* data = new DataSet();
    auto* types = new QList<AttributeType>();
    for (int i = 0; i < names.size(); ++i)
        types->append(Other);
    data->SetAttributeNames(new QStringList(names));
    data->SetAttributeTypes(types);
    data->SetAttributeCount(names.size());
    for (const std::vector<double>& row : rows)
        data->AppendRow(row.data(), static_cast<int>(row.size()));
    data->SetRowNumberTimes();
    data->ComputeMinMax();
    return data;
}

QString WriteFile(const QString& name, const QByteArray& content)
{
    QFile file(name);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(content);
        file.close();
    }
    return QFileInfo(file).absoluteFilePath();
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

} // namespace TestSupport
