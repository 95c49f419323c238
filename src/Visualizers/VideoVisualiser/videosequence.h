#ifndef VIDEOSEQUENCE_H
#define VIDEOSEQUENCE_H

#include <QString>

// One video file attached to the data: its path and the data rows it
// covers. The file itself is never opened, decoded or handed to a program.
class VideoSequence
{
public:
    explicit VideoSequence(const QString& path)
        : m_Path(path)
    {
    }
    QString GetPath() const { return m_Path; }
    void SetPath(const QString& path) { m_Path = path; }
    int GetStart() const { return m_Start; }
    int GetEnd() const { return m_End; }
    void SetStart(int start) { m_Start = start; }
    void SetEnd(int end) { m_End = end; }

private:
    QString m_Path;
    int m_Start = 0;
    int m_End = 100;
};

#endif // VIDEOSEQUENCE_H
