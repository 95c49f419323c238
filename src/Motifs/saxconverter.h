#ifndef SAXCONVERTER_H
#define SAXCONVERTER_H

#include <QString>
#include <memory>
#include <vector>

class DataSet;

// Symbolic aggregate approximation: one window of rows of an attribute
// becomes one word. The window is normalised, cut into frames of equal
// length whose means are taken, and each mean is replaced by a letter chosen
// by a table of breakpoints; n breakpoints give words over the n + 1 letters
// "a" to the (n + 1)-th letter.
//
// The grammar windows make one word per window of the data and collect them
// in a SAXStringCollection for one run.

// One word: its letters and the rows [start, end) it encodes.
class SAXString
{
public:
    QString GetString() const { return m_Letters; }
    void SetString(const QString& letters) { m_Letters = letters; }
    int GetStart() const { return m_Start; }
    void SetStart(int start) { m_Start = start; }
    int GetEnd() const { return m_End; }
    void SetEnd(int end) { m_End = end; }

private:
    QString m_Letters;
    int m_Start = 0;
    int m_End = 0;
};

// The words of one run, in the order of their windows; owns them.
class SAXStringCollection
{
public:
    void Add(std::unique_ptr<SAXString> word) { m_Words.push_back(std::move(word)); }
    int Count() const { return static_cast<int>(m_Words.size()); }
    // No range check: 0 <= index < Count().
    SAXString* At(int index) const { return m_Words[static_cast<size_t>(index)].get(); }

private:
    std::vector<std::unique_ptr<SAXString>> m_Words;
};

// Stateless; the windows fill their "Cut Option:" and "Preprocessing
// Option:" boxes from the two name functions and pass the indices through.
//
// Requests the tables do not hold never read outside them and never give a
// letter outside a-z: a breakpoint count is clamped to what the cut type has
// (Gaussian 0 .. 19; linear 0 or 2 .. 25, 1 taken as 2), a frame size below
// 1 counts as 1, and a window is clamped to the attribute's rows (an empty
// window gives an empty word).
//
// A missing sample (a value that is not finite) is left out: the local
// normalisation and a frame's mean are of the values present, and a frame
// without any takes "a". The grammar windows make no word of a window that
// holds one (GrammarInduction), so this only shapes a word asked for
// directly.
class SAXConverter
{
public:
    enum CutType { GaussianCut = 0, LinearCut = 1 };
    enum Normalisation { LocalNormalisation = 0, GlobalNormalisation = 1, NoNormalisation = 2 };

    static constexpr int kMaxGaussianBreakpoints = 19;
    static constexpr int kMaxLinearBreakpoints = 25;

    // A new word for rows [from, to) of the attribute, with start = from and
    // end = to; cut type 0 is Gaussian, every other code linear.
    std::unique_ptr<SAXString> Convert(DataSet* data, int attribute, int from, int to, int breakpointCount,
                                       int frameSize, int cutType, int normalisation) const;
    // The window's values normalised (to - from of them): 0 z-score with the
    // sample standard deviation of the values present, 1 the attribute's
    // data range mapped onto -1.5 .. 1.5, anything else unchanged; a missing
    // sample stays NaN.
    std::vector<double> Normalise(DataSet* data, int from, int to, int attribute, int normalisation) const;
    // One letter per frame mean: the number of leading breakpoints the mean
    // is not below picks the letter (a mean equal to a breakpoint takes the
    // upper letter; a mean that is not a number takes "a").
    static QString ToSymbols(const double* breakpoints, const double* frameMeans, int frameCount, int breakpointCount);
    // Row n (1 .. 19) of the Gaussian table; null for any other n.
    static const double* GaussianBreakpoints(int n);
    // The n evenly spaced breakpoints -1 + i * 2 / (n + 1), i = 0 .. n - 1;
    // empty for n < 2.
    static std::vector<double> LinearBreakpoints(int n);
    // The breakpoint count Convert uses for a request.
    static int UsableBreakpointCount(int breakpointCount, int cutType);

    static QString GetCutTypeName(int code);
    static QString GetNormalisationName(int code);
};

#endif // SAXCONVERTER_H
