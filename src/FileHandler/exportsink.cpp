/*
 * Gathers text and numbers as bytes and passes them to the file writer in pieces of about
 * kFlushSize, so a long export is not held whole in memory. Open() comes first, then the appends
 * in file order, then Commit(), and Place() where the replacement was put off. The appends report
 * no failure themselves; it shows in the result of Commit(). Commit() and Place() keep an error
 * text that is already set, so GetError() names the first one.
 */
#include "exportsink.h"

#include "Common/csvcell.h"
#include "Common/numbertext.h"
#include "FileHandler/textnumber.h"

#include <charconv>

namespace {
constexpr int kFlushSize = 1 << 20;
}

ExportSink::ExportSink(const QString& path, SafeFileWriter::Replace replace) : m_File(path, replace) {}

bool ExportSink::Open()
{
    if (!m_File.Open(QIODevice::Text)) {
        m_Error = QStringLiteral("Unable to open file: ") + m_File.GetReason();
        return false;
    }
    // The size is checked after an append, so the buffer can pass kFlushSize by the piece that
    // crosses it; the extra 4096 bytes leave room for that.
    m_Buffer.reserve(kFlushSize + 4096);
    return true;
}

void ExportSink::Flush()
{
    if (m_Buffer.isEmpty())
        return;
    // A failed write fails the commit; what is gathered after it is dropped.
    m_File.Write(m_Buffer);
    m_Buffer.clear();
}

ExportSink& ExportSink::operator<<(const QString& text)
{
    m_Buffer += text.toUtf8();
    if (m_Buffer.size() >= kFlushSize)
        Flush();
    return *this;
}

ExportSink& ExportSink::operator<<(const char* text)
{
    m_Buffer += text;
    if (m_Buffer.size() >= kFlushSize)
        Flush();
    return *this;
}

ExportSink& ExportSink::operator<<(char c)
{
    m_Buffer += c;
    if (m_Buffer.size() >= kFlushSize)
        Flush();
    return *this;
}

ExportSink& ExportSink::operator<<(int value)
{
    // The cast picks the qint64 overload; without it this operator would call itself without end.
    return *this << static_cast<qint64>(value);
}

ExportSink& ExportSink::operator<<(qint64 value)
{
    // The longest value, -9223372036854775808, takes 20 characters, so to_chars cannot run out of
    // room. It writes no terminating zero, hence the length from result.ptr.
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof(digits), value);
    m_Buffer.append(digits, static_cast<int>(result.ptr - digits));
    if (m_Buffer.size() >= kFlushSize)
        Flush();
    return *this;
}

void ExportSink::AppendReal(double value)
{
    char text[NumberText::kMaxLength];
    m_Buffer.append(text, static_cast<int>(NumberText::Write(value, text) - text));
    if (m_Buffer.size() >= kFlushSize)
        Flush();
}

void ExportSink::AppendField(double value, int fields)
{
    char text[NumberText::kMaxLength];
    m_Buffer.append(text, static_cast<int>(NumberText::WriteField(value, fields, text) - text));
    if (m_Buffer.size() >= kFlushSize)
        Flush();
}

bool ExportSink::Commit()
{
    Flush();
    // A sink may wait a while for Place() beside many others.
    m_Buffer = QByteArray();
    if (!m_File.Commit()) {
        if (m_Error.isEmpty())
            m_Error = m_File.GetError();
        return false;
    }
    return true;
}

bool ExportSink::Place()
{
    if (!m_File.Place()) {
        if (m_Error.isEmpty())
            m_Error = m_File.GetError();
        return false;
    }
    return true;
}

QString ExportSink::NameCell(const QString& name, QChar separator)
{
    // An empty name, or one that trimming changes, such as "speed ", fails the first two tests and
    // is quoted.
    const QString trimmed = name.trimmed();
    const bool bare = !trimmed.isEmpty() && trimmed == name
                      && !TextNumber::ReadWritten(trimmed, 0, true).number
                      && TextNumber::WhatIsNoNumber(trimmed) == TextNumber::NoNumber::kWord;
    return bare ? CsvCell::Text(name, separator) : CsvCell::QuotedCell(name);
}
