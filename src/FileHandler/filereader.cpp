#include "filereader.h"

#include "Common/pickedfile.h"
#include "DataHandler/columnnames.h"
#include "DataHandler/dataset.h"
#include "FileHandler/delimitedfilereader.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {
constexpr double kXmlNoValue = std::numeric_limits<double>::quiet_NaN();
}

FileReader::FileReader(const QString& fileName)
    : m_FileName(fileName)
{
}

FileReader::~FileReader()
{
    delete m_DataSet;
}

bool FileReader::IsXmlFile(const QString& path)
{
    return QFileInfo(path).suffix().compare(QLatin1String("xml"), Qt::CaseInsensitive) == 0;
}

bool FileReader::HoldsXml(const QString& path)
{
    QFile file(path);
    PickedFile::Check check;
    if (!PickedFile::Open(file, QIODevice::ReadOnly, &check) || PickedFile::HoldsNoText(file))
        return IsXmlFile(path);
    // The reader finds the encoding (a byte order mark, UTF-16) itself; a
    // line of delimited text is character data where markup must come.
    QXmlStreamReader reader(file.read(4096));
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartDocument:
            // Reported before any text; an XML declaration gives it a
            // version.
            if (!reader.documentVersion().isEmpty())
                return true;
            continue;
        case QXmlStreamReader::StartElement:
            return true;
        case QXmlStreamReader::Comment:
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::ProcessingInstruction:
            continue;
        case QXmlStreamReader::Characters:
            if (reader.isWhitespace())
                continue;
            return false;
        default:
            return false;
        }
    }
    return false;
}

DataSet* FileReader::GetDataSet()
{
    DataSet* data = m_DataSet;
    m_DataSet = nullptr;
    return data;
}

bool FileReader::ReadFile()
{
    delete m_DataSet;
    m_DataSet = nullptr;
    QFile file(m_FileName);
    PickedFile::Check check;
    if (!PickedFile::Open(file, QIODevice::ReadOnly | QIODevice::Text, &check)) {
        // A pipe or a folder is named as what it is.
        m_ErrorText = QStringLiteral("Failed to load file");
        if (check.kind != PickedFile::Kind::kMissing)
            m_ErrorText += QStringLiteral(": ") + check.refusal;
        return false;
    }
    // A picture or an archive would only be told as a document without
    // data.
    if (PickedFile::HoldsNoText(file)) {
        m_ErrorText = QStringLiteral("Error parsing file: ") + PickedFile::NotTextText();
        return false;
    }
    QXmlStreamReader reader(&file);
    if (reader.hasError()) {
        m_ErrorText = QStringLiteral("Error parsing file");
        return false;
    }
    if (!ExtractData(reader)) {
        if (m_ErrorText == QLatin1String("N/A") || !m_ErrorText.startsWith(QLatin1String("Error extracting data")))
            m_ErrorText = QStringLiteral("Error extracting data");
        return false;
    }
    file.close();
    return true;
}

bool FileReader::ExtractData(QXmlStreamReader& reader)
{
    QStringList names;
    QStringList types;
    QStringList rows;
    bool haveNames = false;
    bool haveTypes = false;
    while (!reader.atEnd() && !reader.hasError()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QStringRef name = reader.name();
        if (name == QLatin1String("attributenames")) {
            names = reader.readElementText().split(QLatin1Char(','));
            haveNames = true;
        } else if (name == QLatin1String("attributetypes")) {
            types = reader.readElementText().split(QLatin1Char(','));
            haveTypes = true;
        } else if (name == QLatin1String("item")) {
            const QString text = reader.readElementText();
            if (!reader.hasError())
                rows.append(text);
        }
    }
    if (reader.hasError()) {
        // A document broken part way gives no partial data set.
        qDebug() << "XML stream error" << reader.errorString() << "at line" << reader.lineNumber();
        return false;
    }
    if (!haveNames || !haveTypes || rows.isEmpty())
        return false;
    auto* nameList = new QStringList(names);
    if (!constructDataSet(nameList, types, rows))
        return false;
    return true;
}

bool FileReader::constructDataSet(QStringList* names, QStringList& types, QStringList& rows)
{
    std::unique_ptr<QStringList> ownedNames(names);
    const int fields = names->size();
    if (fields > DelimitedFileReader::kMaxColumns) {
        m_ErrorText = QStringLiteral("Error extracting data: %1 attributes, at most %2")
                          .arg(fields)
                          .arg(DelimitedFileReader::kMaxColumns);
        return false;
    }
    int timePos = types.indexOf(QStringLiteral("Time"));
    qDebug() << "timePos " << timePos;
    // A time entry past the names marks no column.
    if (timePos >= fields)
        timePos = -1;
    if (timePos >= 0)
        names->removeAt(timePos);
    // A file that names two columns alike keeps both, the later named apart.
    *names = ColumnNames::Unique(*names);

    auto* typeList = new QList<AttributeType>();
    for (const QString& entry : qAsConst(types)) {
        if (entry == QLatin1String("Time"))
            continue;
        const AttributeType type = DataItem::GetAttributeType(entry);
        qDebug() << entry << type;
        typeList->append(type);
    }
    // One type per column: missing ones are Other, extra ones are dropped.
    while (typeList->size() < names->size())
        typeList->append(Other);
    while (typeList->size() > names->size())
        typeList->removeLast();

    const int columns = names->size();
    // Every row holds one field per name: a shorter or longer row would leave
    // its values under the wrong attribute.
    for (int r = 0; r < rows.size(); ++r) {
        const int count = rows[r].count(QLatin1Char(',')) + 1;
        if (count != fields) {
            delete typeList;
            m_ErrorText = QStringLiteral("Error extracting data: row %1 has %2 values, %3 expected")
                              .arg(r + 1)
                              .arg(count)
                              .arg(fields);
            return false;
        }
    }

    auto data = std::make_unique<DataSet>(columns, ownedNames.release(), typeList);
    data->Reserve(rows.size());
    std::vector<double> values(static_cast<size_t>(columns));
    for (const QString& row : qAsConst(rows)) {
        const QStringList parts = row.split(QLatin1Char(','));
        QString time;
        int column = 0;
        for (int f = 0; f < parts.size(); ++f) {
            if (f == timePos) {
                time = parts[f];
                continue;
            }
            bool ok = false;
            const double v = parts[f].trimmed().toDouble(&ok);
            values[static_cast<size_t>(column++)] = ok && std::isfinite(v) ? v : kXmlNoValue;
        }
        data->AppendRow(values.data(), columns);
        if (timePos >= 0)
            data->SetRowTime(data->GetItemCount() - 1, time);
    }
    rows.clear();
    m_DataSet = data.release();
    return true;
}
