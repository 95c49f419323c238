#ifndef SIMILIARMOTIFWIZARD_H
#define SIMILIARMOTIFWIZARD_H

#include <QWizard>

class CutCollection;
class DataSet;
class MotifInstance;
class MotifScene;
class SimiliarMotifSearchPage;

// "Motif Wizard": looks for further occurrences of one motif and appends
// the kept ones to it on Finish (one page, SimiliarMotifSearchPage). The
// correlation runs while the wizard is built, under its own progress
// dialog. Cancel leaves the motif as it was.
class SimiliarMotifWizard : public QWizard
{
    Q_OBJECT
public:
    SimiliarMotifWizard(MotifScene* scene, CutCollection* cuts, DataSet* data, MotifInstance* motif,
                        QWidget* parent = nullptr);

    SimiliarMotifSearchPage* GetPage() const { return m_Page; }

    // Builds the wizard for a motif and runs it modally (through ModalSeam).
    static int Run(MotifScene* scene, CutCollection* cuts, DataSet* data, MotifInstance* motif, QWidget* parent);

private:
    void AddPages();

    MotifScene* m_Scene;
    CutCollection* m_CutCollection;
    DataSet* m_DataSet;
    MotifInstance* m_Motif;
    SimiliarMotifSearchPage* m_Page = nullptr;
};

#endif // SIMILIARMOTIFWIZARD_H
