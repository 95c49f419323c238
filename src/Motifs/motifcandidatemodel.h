#ifndef MOTIFCANDIDATEMODEL_H
#define MOTIFCANDIDATEMODEL_H

#include <QAbstractListModel>
#include <QHash>
#include <QString>
#include <QVector>

class DataSet;
class MotifInstance;

// The rows of the motif finder's candidate list, in display order: one
// shown candidate each, with the number its caption gives it and what the
// caption says ("Found 3 matches  - number: 1 length: 40"). A row costs a
// few words; the list's delegate draws its overlay and buttons only when
// the row is on screen, so thousands of candidates cost no widgets.
//
// The model only points at the motifs (the window owns them). Each row has
// a revision that grows whenever the window changes its motif, so a picture
// drawn of the old occurrences is never shown again.
class MotifCandidateModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum { MotifRole = Qt::UserRole + 1, NumberRole, RevisionRole };

    explicit MotifCandidateModel(QObject* parent = nullptr);

    // The data set the occurrences are rows of (its row count clamps them).
    void SetDataSet(DataSet* data) { m_DataSet = data; }
    DataSet* GetDataSet() const { return m_DataSet; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Replaces every row by the motifs in this order, numbered from 1.
    void SetMotifs(const QList<MotifInstance*>& motifs);
    void Clear();
    // Takes the motif's row out; false when it has none.
    bool Remove(MotifInstance* motif);
    // Takes the rows of all these motifs out, a run of rows at a time.
    int RemoveMotifs(const QList<MotifInstance*>& motifs);
    // The motif's occurrences changed: its caption and picture follow.
    void MotifChanged(MotifInstance* motif);
    // The same for every row at once.
    void AllMotifsChanged();

    int RowOf(const MotifInstance* motif) const { return m_RowOf.value(motif, -1); }
    MotifInstance* MotifAt(int row) const;
    QList<MotifInstance*> GetMotifs() const;
    // The caption of a row, as the list shows it.
    QString Caption(int row) const;

    // "Found N matches  - number: K length: L" with L the truncated mean of
    // end - start over the occurrences.
    static QString CaptionText(const MotifInstance* motif, int number);

private:
    struct Row
    {
        MotifInstance* motif = nullptr;
        int number = 0;
        quint64 revision = 0;
    };
    void Reindex(int from);

    QVector<Row> m_Rows;
    QHash<const MotifInstance*, int> m_RowOf;
    DataSet* m_DataSet = nullptr;
    quint64 m_NextRevision = 1;
};

#endif // MOTIFCANDIDATEMODEL_H
