/*
 * Loads and saves a tree of stacks as XML and holds it to the same limits in both directions. Read
 * opens the file and hands it to Parse, which streams through it while ReadStackBody and
 * ReadChildStacks call each other for the nested levels and share one ParseState. The finished
 * tree then passes Check, and the caller's root is replaced only after that. Write runs the same
 * Check before it opens its target, then writes the elements the reader looks for.
 */
#include "chartleafdocument.h"

#include "Common/pickedfile.h"
#include "Common/safefilewriter.h"

#include <QBuffer>
#include <QFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

const QString kParseError = QStringLiteral("Error parsing file");

// One state goes through the whole recursion, so stacks counts across nested levels and several
// RootStack elements. A reader that returns false has either set error or left the fault in xml.
struct ParseState
{
    QXmlStreamReader xml;
    int stacks = 0;
    QString error; // set for a refusal of our own; empty for an XML error
};

QString AtLine(const QXmlStreamReader& xml)
{
    return QStringLiteral(" (line %1)").arg(xml.lineNumber());
}

bool ReadStackBody(ParseState& state, ChartleafStack& node, bool isRoot, int depth);

// The `Stack` elements of one `ChildStacks`, appended to the node's children.
bool ReadChildStacks(ParseState& state, ChartleafStack& node, int depth)
{
    QXmlStreamReader& xml = state.xml;
    // Ends at the closing tag of ChildStacks and also on an XML error, which is why hasError is
    // asked after the loop.
    while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("Stack")) {
            xml.skipCurrentElement();
            continue;
        }
        // Refused before going down, so the recursion stays within the limit. The depth passed in
        // is the level of node, 0 for the root.
        if (depth + 1 > ChartleafDocument::kMaxDepth) {
            state.error = QStringLiteral("Error parsing file: stacks are nested more than %1 levels deep")
                              .arg(ChartleafDocument::kMaxDepth)
                          + AtLine(xml);
            return false;
        }
        if (++state.stacks > ChartleafDocument::kMaxStacks) {
            state.error = QStringLiteral("Error parsing file: more than %1 stacks").arg(ChartleafDocument::kMaxStacks)
                          + AtLine(xml);
            return false;
        }
        ChartleafStack child;
        if (!ReadStackBody(state, child, false, depth + 1))
            return false;
        node.children.push_back(std::move(child));
    }
    return !xml.hasError();
}

bool ReadIndex(ParseState& state, bool isRoot, bool& seen, int& value)
{
    QXmlStreamReader& xml = state.xml;
    // Name and line are taken before readElementText moves the reader on to the closing tag, so
    // that messages point to where the element began.
    const QString name = xml.name().toString();
    const qint64 line = xml.lineNumber();
    const QString text = xml.readElementText();
    if (xml.hasError())
        return false;
    bool ok = false;
    // Spaces around the number are dropped, so " 42 " reads as 42; an empty text, 4.5 or a number
    // too large for an int leaves ok false.
    const int number = text.trimmed().toInt(&ok);
    if (isRoot) {
        // The root's rows are written for the reader's eyes only.
        if (ok)
            value = number;
        // An unreadable number leaves the earlier value, and a repeated element overwrites it.
        return true;
    }
    if (seen) {
        state.error = QStringLiteral("Error parsing file: a stack has two %1 elements (line %2)").arg(name).arg(line);
        return false;
    }
    if (!ok) {
        state.error = QStringLiteral("Error parsing file: %1 \"%2\" is not a row number (line %3)")
                          .arg(name, text.left(40))
                          .arg(line);
        return false;
    }
    seen = true;
    value = number;
    return true;
}

bool ReadStackBody(ParseState& state, ChartleafStack& node, bool isRoot, int depth)
{
    QXmlStreamReader& xml = state.xml;
    // Kept for the missing-element message, as the reader stands at the closing tag by then.
    const qint64 line = xml.lineNumber();
    bool haveFrom = false;
    bool haveTo = false;
    while (xml.readNextStartElement()) {
        const QStringRef name = xml.name();
        double* geometry = nullptr;
        if (name == QLatin1String("X"))
            geometry = &node.x;
        else if (name == QLatin1String("Y"))
            geometry = &node.y;
        else if (name == QLatin1String("Width"))
            geometry = &node.width;
        else if (name == QLatin1String("Height"))
            geometry = &node.height;
        // Each branch reads its element through to the closing tag; otherwise the loop would go on
        // among that element's own children.
        if (geometry) {
            // Positions and sizes are kept for writing back; loading does
            // not use them, so a value that is no number is no fault.
            const QString text = xml.readElementText();
            if (xml.hasError())
                return false;
            bool ok = false;
            const double value = text.trimmed().toDouble(&ok);
            *geometry = ok ? value : 0.0;
        } else if (name == QLatin1String("FromIndex")) {
            if (!ReadIndex(state, isRoot, haveFrom, node.fromIndex))
                return false;
        } else if (name == QLatin1String("ToIndex")) {
            if (!ReadIndex(state, isRoot, haveTo, node.toIndex))
                return false;
        } else if (name == QLatin1String("ChildStacks")) {
            if (!ReadChildStacks(state, node, depth))
                return false;
        } else {
            xml.skipCurrentElement();
        }
    }
    if (xml.hasError())
        return false;
    // This can only be judged at the end, since the elements may come in any order. With both
    // missing, FromIndex is named.
    if (!isRoot && (!haveFrom || !haveTo)) {
        state.error = QStringLiteral("Error parsing file: a stack without %1 (line %2)")
                          .arg(haveFrom ? QStringLiteral("ToIndex") : QStringLiteral("FromIndex"))
                          .arg(line);
        return false;
    }
    return true;
}

// Tests a stack before its children and stops at the first fault. The depth is tested here too
// because Write can pass a tree that was never parsed.
bool CheckStack(const ChartleafStack& node, const ChartleafStack* parent, int rowCount, int depth, int& count,
                QString& error)
{
    if (depth > ChartleafDocument::kMaxDepth) {
        error = QStringLiteral("Error parsing file: stacks are nested more than %1 levels deep")
                    .arg(ChartleafDocument::kMaxDepth);
        return false;
    }
    if (parent) {
        if (++count > ChartleafDocument::kMaxStacks) {
            error = QStringLiteral("Error parsing file: more than %1 stacks").arg(ChartleafDocument::kMaxStacks);
            return false;
        }
        const int from = node.fromIndex;
        const int to = node.toIndex;
        if (from > to) {
            error = QStringLiteral("The stack of rows %1 to %2 has its rows reversed.").arg(from).arg(to);
            return false;
        }
        // The upper end may equal rowCount: with 100 rows, 0..100 passes and 0..101 is refused,
        // while the message names rows 0 to 99. With no rows only 0..0 passes.
        if (from < 0 || to > rowCount) {
            // The data's rows are named by their first and last number.
            error = rowCount > 0
                        ? QStringLiteral("The stack of rows %1 to %2 lies outside the data, which has rows 0 to %3.")
                              .arg(from)
                              .arg(to)
                              .arg(rowCount - 1)
                        : QStringLiteral("The stack of rows %1 to %2 lies outside the data, which has no rows.")
                              .arg(from)
                              .arg(to);
            return false;
        }
        // First-level stacks skip this, since the root's own rows are not checked. Deeper down, a
        // parent of 20..60 refuses 10..30 but takes 20..60 itself.
        if (depth > 1 && (from < parent->fromIndex || to > parent->toIndex)) {
            error = QStringLiteral("The stack of rows %1 to %2 lies outside its parent stack's rows %3 to %4.")
                        .arg(from)
                        .arg(to)
                        .arg(parent->fromIndex)
                        .arg(parent->toIndex);
            return false;
        }
    }
    for (const ChartleafStack& child : node.children)
        if (!CheckStack(child, &node, rowCount, depth + 1, count, error))
            return false;
    return true;
}

// Root and nested stacks share one layout and differ only in the element name. QString::number
// keeps six significant digits of a double, so 1234.567 is written as 1234.57.
void WriteStack(QXmlStreamWriter& xml, const ChartleafStack& node, const QString& element)
{
    xml.writeStartElement(element);
    xml.writeTextElement(QStringLiteral("X"), QString::number(node.x));
    xml.writeTextElement(QStringLiteral("Y"), QString::number(node.y));
    xml.writeTextElement(QStringLiteral("Width"), QString::number(node.width));
    xml.writeTextElement(QStringLiteral("Height"), QString::number(node.height));
    xml.writeTextElement(QStringLiteral("FromIndex"), QString::number(node.fromIndex));
    xml.writeTextElement(QStringLiteral("ToIndex"), QString::number(node.toIndex));
    xml.writeStartElement(QStringLiteral("ChildStacks"));
    for (const ChartleafStack& child : node.children)
        WriteStack(xml, child, QStringLiteral("Stack"));
    xml.writeEndElement();
    xml.writeEndElement();
}

} // namespace

bool ChartleafDocument::Read(const QString& fileName, int rowCount, ChartleafStack& root, QString& error)
{
    QFile file(fileName);
    PickedFile::Check check;
    if (!PickedFile::Open(file, QIODevice::ReadOnly | QIODevice::Text, &check)) {
        // A named pipe would hold the window until another program wrote
        // to it; it, a folder or a device is named as what it is.
        error = QStringLiteral("Failed to load file");
        if (check.kind != PickedFile::Kind::kMissing)
            error += QStringLiteral(": ") + check.refusal;
        return false;
    }
    // A picture or an archive would only be told as malformed XML.
    if (PickedFile::HoldsNoText(file)) {
        error = kParseError + QStringLiteral(": ") + PickedFile::NotTextText();
        return false;
    }
    return Parse(&file, rowCount, root, error);
}

bool ChartleafDocument::Parse(const QByteArray& bytes, int rowCount, ChartleafStack& root, QString& error)
{
    // QBuffer wants a pointer to a QByteArray it may change, so it works on a copy, which has to
    // live as long as the buffer.
    QByteArray copy(bytes);
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return Parse(&buffer, rowCount, root, error);
}

bool ChartleafDocument::Parse(QIODevice* device, int rowCount, ChartleafStack& root, QString& error)
{
    ParseState state;
    state.xml.setDevice(device);
    ChartleafStack tree;
    bool haveRoot = false;
    bool ok = true;
    // Runs through the whole document and takes a RootStack wherever it meets one, so the name of
    // the outer element does not matter.
    while (ok && !state.xml.atEnd()) {
        state.xml.readNext();
        if (!state.xml.isStartElement() || state.xml.name() != QLatin1String("RootStack"))
            continue;
        ChartleafStack next;
        ok = ReadStackBody(state, next, true, 0);
        if (!ok)
            break;
        // The first RootStack gives the root its own fields; a later one adds only its children,
        // after those already there.
        if (!haveRoot) {
            tree = std::move(next);
            haveRoot = true;
        } else {
            for (ChartleafStack& child : next.children)
                tree.children.push_back(std::move(child));
        }
    }
    // A false ok covers the refusals made here, which the XML reader does not know of; hasError
    // also catches malformed or cut-off XML outside a RootStack. An empty state.error means the
    // fault is the reader's.
    if (!ok || state.xml.hasError()) {
        error = state.error.isEmpty() ? kParseError : state.error;
        return false;
    }
    // Well-formed XML of some other kind would otherwise load as nothing,
    // without a word.
    if (!haveRoot) {
        error = QStringLiteral("Error parsing file: the file holds no RootStack element");
        return false;
    }
    if (!Check(tree, rowCount, error))
        return false;
    root = std::move(tree);
    return true;
}

bool ChartleafDocument::Check(const ChartleafStack& root, int rowCount, QString& error)
{
    int count = 0;
    return CheckStack(root, nullptr, rowCount, 0, count, error);
}

int ChartleafDocument::CountStacks(const ChartleafStack& root)
{
    // The root is left out: two first-level stacks, one of them with three below it, give 1 + 0 +
    // 1 + 3 = 5.
    int count = 0;
    for (const ChartleafStack& child : root.children)
        count += 1 + CountStacks(child);
    return count;
}

bool ChartleafDocument::Write(const QString& fileName, const ChartleafStack& root, QString& error)
{
    QString problem;
    // The root's toIndex stands for the row count here, so it must be set before writing; with a
    // smaller value, stacks that reach beyond it are refused.
    if (!Check(root, root.toIndex, problem)) {
        error = QStringLiteral("Not written: ") + problem;
        return false;
    }
    SafeFileWriter file(fileName);
    file.SetContent(ReplaceGate::OtherKind(QStringLiteral("Chartleaf's Save"), QStringLiteral("a Chartleaf document")));
    if (!file.Open(QIODevice::Text)) {
        error = QStringLiteral("Unable to open file for writing: ") + file.GetReason();
        return false;
    }
    QXmlStreamWriter xml(file.GetDevice());
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("Chartleaf"));
    WriteStack(xml, root, QStringLiteral("RootStack"));
    xml.writeEndElement();
    xml.writeEndDocument();
    // The write calls above report nothing themselves, so the stream's error is asked for once
    // here and handed to file before Commit.
    if (xml.hasError())
        file.Fail(file.GetDevice()->errorString());
    // Callers show "Error writing file: " before this text.
    if (!file.Commit()) {
        error = file.GetReason();
        return false;
    }
    return true;
}
