#ifndef MATCHRESULTSTATE_H
#define MATCHRESULTSTATE_H

#include <QObject>
#include <memory>

class MatchResult;

// The result a result page shows, and the detection threshold its centres
// are scanned at. The state owns the result; views borrow its matrix,
// centres and pattern and re-read them whenever ResultChanged is emitted.
//
// Replacing the result (SetResult, TakeResult, Clear, or the state going
// away) takes the old one out, emits ResultChanged while it is still alive,
// and frees it only after every receiver has run: no view can hold a freed
// matrix, whatever order the page tears itself down in.
class MatchResultState : public QObject
{
    Q_OBJECT
public:
    explicit MatchResultState(QObject* parent = nullptr);
    // Clears the result first (ResultChanged is emitted).
    ~MatchResultState() override;

    // Takes the result over (null clears) and scans its centres at the
    // threshold; then ResultChanged.
    void SetResult(std::unique_ptr<MatchResult> result, float threshold);
    // Hands the result over (null when there is none); its receivers let go
    // of it first.
    std::unique_ptr<MatchResult> TakeResult();
    void Clear();

    MatchResult* GetResult() const { return m_Result.get(); }
    float GetThreshold() const { return m_Threshold; }
    // A new threshold re-scans the centres; then CentresChanged.
    void SetThreshold(float threshold);
    // Scans the centres again at the current threshold; then CentresChanged.
    void ComputeCentres();
    // Every centre cleared (no CentresChanged: the caller re-scans).
    void ClearCentres();

signals:
    void ResultChanged();
    void CentresChanged();

private:
    std::unique_ptr<MatchResult> Replace(std::unique_ptr<MatchResult> next);

    std::unique_ptr<MatchResult> m_Result;
    float m_Threshold = 0.8f;
};

#endif // MATCHRESULTSTATE_H
