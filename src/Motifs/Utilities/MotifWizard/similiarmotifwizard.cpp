/*
 * Builds a wizard with one page and runs it modally. The page computes its correlation before it
 * is added, so the dialog opens with results already in place.
 */
#include "similiarmotifwizard.h"

#include "Common/Widgets/modalseam.h"
#include "similiarmotifsearchpage.h"

SimiliarMotifWizard::SimiliarMotifWizard(MotifScene* scene, CutCollection* cuts, DataSet* data, MotifInstance* motif,
                                         QWidget* parent)
    : QWizard(parent)
    , m_Scene(scene)
    , m_CutCollection(cuts)
    , m_DataSet(data)
    , m_Motif(motif)
{
    setWindowTitle(tr("Motif Wizard"));
    AddPages();
}

void SimiliarMotifWizard::AddPages()
{
    m_Page = new SimiliarMotifSearchPage(m_Scene, m_CutCollection, m_DataSet, m_Motif, this);
    m_Page->LoadAndComputeTemplate();
    addPage(m_Page);
}

int SimiliarMotifWizard::Run(MotifScene* scene, CutCollection* cuts, DataSet* data, MotifInstance* motif,
                             QWidget* parent)
{
    // The wizard lives on the stack: its page goes with it on return, and only the dialog's result
    // code is left.
    SimiliarMotifWizard wizard(scene, cuts, data, motif, parent);
    return ModalSeam::Exec(&wizard);
}
