/*
 * Reads an XML document of attribute names, attribute types and comma-separated items into a
 * DataSet, and tells by content or suffix whether a file is such a document. ReadFile() opens and
 * checks the file, ExtractData() collects the texts in one pass, and constructDataSet() turns them
 * into columns and rows. Along the way m_Record gathers notes on what the document held that the
 * set does not hold as such, for instance comments, unknown types or fields that are no number.
 * GetDataSet() then hands the finished set to the caller.
 */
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
// Stands for a field without a usable number. It has to be NaN, since any finite value could be a
// real sample.
constexpr double kXmlNoValue = std::numeric_limits<double>::quiet_NaN();
}

FileReader::FileReader(const QString& fileName)
    : m_FileName(fileName)
{
}

FileReader::~FileReader()
{
    // Still set only when no one took the set with GetDataSet(), which leaves a null pointer here.
    delete m_DataSet;
}

bool FileReader::IsXmlFile(const QString& path)
{
    // Only the part after the last dot counts, in any case: "a.XML" passes, "a.xml.gz" does not.
    return QFileInfo(path).suffix().compare(QLatin1String("xml"), Qt::CaseInsensitive) == 0;
}

// Lets the content decide and falls back on the suffix only when the file cannot be opened or
// holds no text. The first token that settles the matter ends the search.
bool FileReader::HoldsXml(const QString& path)
{
    QFile file(path);
    PickedFile::Check check;
    if (!PickedFile::Open(file, QIODevice::ReadOnly, &check) || PickedFile::HoldsNoText(file))
        return IsXmlFile(path);
    // The reader finds the encoding (a byte order mark, UTF-16) itself; a
    // line of delimited text is character data where markup must come.
    QXmlStreamReader reader(file.read(4096));
    // The 4096 bytes may cut the document short, which does no harm once a declaration or the
    // root's start tag has been seen. If they run out before either, the reader reports an error,
    // readNext() gives an invalid token and the default case answers false.
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartDocument:
            // Reported before any text; an XML declaration gives it a
            // version.
            if (!reader.documentVersion().isEmpty())
                return true;
            // Without a declaration the start of the document proves nothing, as the reader
            // reports it for plain text too.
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

// The caller owns the returned set. A second call gives null until ReadFile() has succeeded again.
DataSet* FileReader::GetDataSet()
{
    DataSet* data = m_DataSet;
    m_DataSet = nullptr;
    return data;
}

bool FileReader::ReadFile()
{
    // A set that was not taken goes first, so a read that fails leaves null and not the data of an
    // earlier read.
    delete m_DataSet;
    m_DataSet = nullptr;
    m_Record = SourceRecord();
    m_Record.path = m_FileName;
    m_Record.form = SourceRecord::Form::Xml;
    // Taken before the file is opened, so it tells of the file as it stood ahead of the parse.
    m_Record.stamp = FileStamp::Of(m_FileName);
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
        // constructDataSet() sets texts with this beginning, such as "Error extracting data: row 3
        // has 4 values, 5 expected", and they stay as they are. A broken or incomplete document
        // returns false without a text of its own and gets the general one.
        if (m_ErrorText == QLatin1String("N/A") || !m_ErrorText.startsWith(QLatin1String("Error extracting data")))
            m_ErrorText = QStringLiteral("Error extracting data");
        return false;
    }
    file.close();
    return true;
}

// The set is built only after the loop, so names, types and items may come in any order. If the
// names or the types appear twice, the later ones count.
bool FileReader::ExtractData(QXmlStreamReader& reader)
{
    QStringList names;
    QStringList types;
    QStringList rows;
    bool haveNames = false;
    bool haveTypes = false;
    Extras extras;
    // Runs in step with rows: entry r is the line of row r. Lines left from an earlier read would
    // put wrong line numbers in the notes on missing fields.
    m_ItemLines.clear();
    while (!reader.atEnd() && !reader.hasError()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::Comment)
            ++extras.comments;
        // An element of its own text is what the set does not hold; one
        // that only wraps the items (<items>) holds nothing more.
        if (token == QXmlStreamReader::Characters && !reader.isWhitespace() && !extras.open.isEmpty())
            extras.open.last().second = true;
        // Only elements pushed by NoteExtra() are closed here; readElementText() has already
        // consumed the end tags of names, types and items, and the root is never pushed. For
        // <items><note>a</note></items> the text marks note alone, so note is counted once and
        // items not at all.
        if (token == QXmlStreamReader::EndElement && !extras.open.isEmpty()
            && extras.open.last().first == reader.name()) {
            const QPair<QString, bool> closed = extras.open.takeLast();
            if (closed.second) {
                if (!extras.counts.contains(closed.first))
                    extras.elements.append(closed.first);
                ++extras.counts[closed.first];
            }
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QStringRef name = reader.name();
        // Must come before readElementText(), which moves the reader past the start tag and its
        // attributes.
        NoteExtra(reader, &extras);
        if (name == QLatin1String("attributenames")) {
            names = reader.readElementText().split(QLatin1Char(','));
            haveNames = true;
        } else if (name == QLatin1String("attributetypes")) {
            types = reader.readElementText().split(QLatin1Char(','));
            haveTypes = true;
        } else if (name == QLatin1String("item")) {
            // Taken before the text is read, because readElementText() leaves the reader at the
            // end tag, which may be lines further down.
            const qint64 line = reader.lineNumber();
            const QString text = reader.readElementText();
            // A child element inside an item makes readElementText() raise an error; the loop then
            // ends and the whole file is refused.
            if (!reader.hasError()) {
                rows.append(text);
                m_ItemLines.push_back(line);
            }
        }
    }
    if (reader.hasError()) {
        // A document broken part way gives no partial data set.
        qDebug() << "XML stream error" << reader.errorString() << "at line" << reader.lineNumber();
        return false;
    }
    if (!haveNames || !haveTypes || rows.isEmpty())
        return false;
    // constructDataSet() takes ownership of this list, also when it fails, so it is not deleted
    // here.
    auto* nameList = new QStringList(names);
    if (!constructDataSet(nameList, types, rows))
        return false;
    // What of the document the set holds nothing of comes first.
    SourceRecord read = m_Record;
    // constructDataSet() has already added its notes on columns and missing fields. They were
    // copied to read, and go back in behind those of RecordExtras().
    m_Record.items.clear();
    RecordExtras(extras);
    m_Record.items += read.items;
    return true;
}

// Notes one start tag: its attribute names, each kept once, and the element itself if it is
// neither the root nor one of the three that are read. Whether an element counts is decided at its
// end tag, in ExtractData().
void FileReader::NoteExtra(QXmlStreamReader& reader, Extras* extras) const
{
    const QString name = reader.name().toString();
    for (const QXmlStreamAttribute& attribute : reader.attributes())
        if (!extras->attributes.contains(attribute.name().toString()))
            extras->attributes.append(attribute.name().toString());
    // The first start tag of a document is its root, so an empty name means none has been seen
    // yet.
    if (extras->root.isEmpty()) {
        extras->root = name;
        return;
    }
    if (name == QLatin1String("attributenames") || name == QLatin1String("attributetypes")
        || name == QLatin1String("item"))
        return;
    extras->open.append({name, false});
}

void FileReader::RecordExtras(const Extras& extras)
{
    // Save Data File writes the root <dataset>, the names, the types and
    // the items, and nothing else.
    if (extras.root != QLatin1String("dataset"))
        m_Record.Add(QStringLiteral("its root element <%1>, written as <dataset>").arg(extras.root));
    if (!extras.elements.isEmpty()) {
        QStringList named;
        int total = 0;
        for (const QString& element : extras.elements) {
            // Two <note> and one <author> give a total of 3 and the list "<note> 2 times,
            // <author>".
            const int count = extras.counts.value(element);
            total += count;
            named.append(count == 1 ? QStringLiteral("<%1>").arg(element)
                                    : QStringLiteral("<%1> %2 times").arg(element).arg(count));
        }
        // In the plural text arg(total) fills %1 at once, so the arg() that follows fills %2; in
        // the singular text the list itself is %1.
        m_Record.Add((total == 1 ? QStringLiteral("1 element besides the names, types and items (%1)")
                                 : QStringLiteral("%1 elements besides the names, types and items (%2)").arg(total))
                         .arg(named.join(QStringLiteral(", "))));
    }
    if (extras.comments > 0)
        m_Record.Add(extras.comments == 1 ? QStringLiteral("1 comment")
                                          : QStringLiteral("%1 comments").arg(extras.comments));
    if (!extras.attributes.isEmpty())
        m_Record.Add(
            QStringLiteral("the attributes of its elements (%1)").arg(extras.attributes.join(QStringLiteral(", "))));
}

// Takes the types as the file lists them, with the time entry still in place, so that timePos is
// an index into them. A timePos of -1 matches no entry.
void FileReader::RecordColumns(const QStringList& types, int timePos, const QString& timeName)
{
    QStringList unknown;
    QStringList known;
    for (int t = 0; t < types.size(); ++t) {
        const QString& entry = types.at(t);
        if (t == timePos || entry.isEmpty())
            continue;
        // An entry that is literally "Other" is no loss, as it is known by that name; any other
        // text that maps to Other is noted once.
        if (DataItem::GetAttributeType(entry) == Other) {
            if (entry != QLatin1String("Other") && !unknown.contains(entry))
                unknown.append(entry);
        } else if (!known.contains(entry)) {
            known.append(entry);
        }
    }
    if (!unknown.isEmpty())
        m_Record.Add(QStringLiteral("type texts the program does not know, written as Other (%1)")
                         .arg(unknown.join(QStringLiteral(", "))));
    if (!known.isEmpty())
        m_Record.Add(QStringLiteral("the columns' types (%1)").arg(known.join(QStringLiteral(", "))),
                     SourceRecord::HeldBy::XmlDocument);
    if (timePos >= 0)
        m_Record.Add(QStringLiteral("the rows' times (its column %1)").arg(timeName), SourceRecord::HeldBy::RowTimes);
}

void FileReader::RecordMissing(const QStringList& names)
{
    qint64 total = 0;
    QStringList columns;
    for (size_t j = 0; j < m_MissingFields.size(); ++j) {
        if (m_MissingFields[j].count == 0)
            continue;
        total += m_MissingFields[j].count;
        columns.append(QStringLiteral("%1: %2, first on line %3")
                           .arg(names.value(int(j)))
                           .arg(m_MissingFields[j].count)
                           .arg(m_MissingFields[j].firstLine));
    }
    if (total == 0)
        return;
    m_Record.Add((total == 1 ? QStringLiteral("1 field that reads as no number (a word, a marker or a number too "
                                              "large to hold), written as an empty field")
                             : QStringLiteral("%1 fields that read as no number (words, markers or numbers too large "
                                              "to hold), written as empty fields")
                                   .arg(total))
                 + QStringLiteral(" (") + columns.join(QStringLiteral("; ")) + QLatin1Char(')'));
}

// Owns names from the first line on and empties rows when it succeeds. The time column is found by
// its type, not its name: names "a,Time,b" with types "x,Time,y" give timePos 1, three fields per
// row and two data columns, a and b.
bool FileReader::constructDataSet(QStringList* names, QStringList& types, QStringList& rows)
{
    std::unique_ptr<QStringList> ownedNames(names);
    // Counted before the time column is removed, because the rows still carry its field.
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
    const QString timeName = timePos >= 0 ? names->at(timePos) : QString();
    if (timePos >= 0)
        names->removeAt(timePos);
    // Keeps the names as the file spells them, before Unique() may change a repeated one.
    m_FileNames = *names;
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
        // Matches what split() yields below: "1,,3" has three fields, the middle one empty. Quotes
        // mean nothing here, so a comma always separates.
        const int count = rows[r].count(QLatin1Char(',')) + 1;
        if (count != fields) {
            // No DataSet holds the types yet, so they are freed by hand; ownedNames frees the
            // names.
            delete typeList;
            m_ErrorText = QStringLiteral("Error extracting data: row %1 has %2 values, %3 expected")
                              .arg(r + 1)
                              .arg(count)
                              .arg(fields);
            return false;
        }
    }

    // release() ends the ownership here, so from now on the names are reached through the data
    // set.
    auto data = std::make_unique<DataSet>(columns, ownedNames.release(), typeList);
    data->Reserve(rows.size());
    // One buffer serves all rows. The count check above ensures that each row fills every slot, so
    // no value of the row before remains.
    std::vector<double> values(static_cast<size_t>(columns));
    m_MissingFields.assign(static_cast<size_t>(columns), DelimitedFileReader::DigitFields());
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList parts = rows.at(r).split(QLatin1Char(','));
        QString time;
        int column = 0;
        for (int f = 0; f < parts.size(); ++f) {
            // The time is kept as text, untrimmed, and does not advance column. With timePos 1 the
            // row "5,08:00,x" puts 5 in values[0], 08:00 in time and NaN in values[1].
            if (f == timePos) {
                time = parts[f];
                continue;
            }
            bool ok = false;
            const QString field = parts[f].trimmed();
            const double v = field.toDouble(&ok);
            const bool number = ok && std::isfinite(v);
            // An empty field is how the program writes a missing sample;
            // any other text that is no number is gone from the data.
            if (!number && !field.isEmpty()) {
                DelimitedFileReader::DigitFields& missing = m_MissingFields[static_cast<size_t>(column)];
                // The count is compared before it is raised, so only a column's first such field
                // sets firstLine.
                if (missing.count++ == 0)
                    missing.firstLine = size_t(r) < m_ItemLines.size() ? m_ItemLines[size_t(r)] : r + 1;
            }
            values[static_cast<size_t>(column++)] = number ? v : kXmlNoValue;
        }
        data->AppendRow(values.data(), columns);
        if (timePos >= 0)
            data->SetRowTime(data->GetItemCount() - 1, time);
    }
    rows.clear();
    // Uses the set's own names, which are unique and lack the time column, as the per-column
    // counts do.
    RecordMissing(*data->GetAttributeNames());
    RecordColumns(types, timePos, timeName);
    // Set only now that everything has succeeded; each failing return above leaves the null that
    // ReadFile() put there.
    m_DataSet = data.release();
    return true;
}
