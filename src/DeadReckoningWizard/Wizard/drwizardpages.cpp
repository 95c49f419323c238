// Every page of the dead-reckoning wizard, in page-id order: one include
// and one line per page. Each step the analysis-steps page offers queues
// pages registered here.
#include "DeadReckoningWizard/Wizard/breltwizard.h"

#include "DeadReckoningWizard/Wizard/DeadReckoning/deadreckoningpathpage.h"
#include "DeadReckoningWizard/Wizard/HeadYawAngle/headyawcallibrationpage.h"
#include "DeadReckoningWizard/Wizard/HeadYawAngle/headyawheadingcalculationpage.h"
#include "DeadReckoningWizard/Wizard/HeadYawAngle/headyawpitchrollpage.h"
#include "DeadReckoningWizard/Wizard/HeadYawAngle/headyawrotatedpage.h"
#include "DeadReckoningWizard/Wizard/HeadYawAngle/headyawverificationpage.h"
#include "DeadReckoningWizard/Wizard/DataImport/aligngpsdatawizardpage.h"
#include "DeadReckoningWizard/Wizard/DataImport/alignmentcorrectionpage.h"
#include "DeadReckoningWizard/Wizard/DataImport/alignvldatawizardpage.h"
#include "DeadReckoningWizard/Wizard/analysisstepswizardpage.h"
#include "DeadReckoningWizard/Wizard/HeadYawAngle/compasserrorinputpage.h"
#include "DeadReckoningWizard/Wizard/DeadReckoning/constantspeedpage.h"
#include "DeadReckoningWizard/Wizard/DeadReckoning/deadreckoningpathcorrectionpage.h"
#include "DeadReckoningWizard/Wizard/HeadYawAngle/ellipsecompasscorrectionpage.h"
#include "DeadReckoningWizard/Wizard/HeadYawAngle/ellipseheadingpage.h"
#include "DeadReckoningWizard/Wizard/HeadYawAngle/ellipsepitchrollpage.h"
#include "DeadReckoningWizard/Wizard/DeadReckoning/exportwizardpage.h"
#include "DeadReckoningWizard/Wizard/HeadPitchAngle/headanglecallibrationpage.h"
#include "DeadReckoningWizard/Wizard/HeadPitchAngle/headanglesmoothingpage.h"
#include "DeadReckoningWizard/Wizard/HeadPitchAngle/headangleverificationpage.h"
#include "DeadReckoningWizard/Wizard/DataImport/importgpswizardpage.h"
#include "DeadReckoningWizard/Wizard/DataImport/importvldatawizardpage.h"
#include "DeadReckoningWizard/Wizard/DeadReckoning/vedbawizardpage.h"

// Runs inside the wizard's constructor, after CreatePages has made the stack, queue, navigation
// panel and parameters, whose pointers are handed out here. The cut collection and the run record
// are not set yet, so a page has to ask the wizard for them later, not while it is being built.
// CreatePages then goes through the registered pages and wraps tall layouts, which works only for
// a layout the page already has by the time this returns.
void CreateDRWizardPages(BreltWizard& w)
{
    QVector<int>* stack = w.GetVisitedPageStack();
    QList<int>* queue = w.GetStepQueue();
    NavigationWidget* nav = w.GetNavigation();
    // The address of the wizard's field, not the data set itself: a page that reads through it
    // follows a later change of the pointer.
    DataSet** data = w.GetDataSetField();

    // The ids are fixed: they index the titles in GetPageTitle and are what the step queue
    // carries. Id 1 has to stay free, or the welcome page's Next would lead there instead of here.
    w.setPage(2, new AnalysisStepsWizardPage(stack, queue, nav, data, &w));
    // Pages 3 to 5 share one field, which is still null while they are constructed.
    w.setPage(3, new HeadAngleSmoothingPage(stack, queue, nav, data, w.GetHeadAngleCollectionField(), &w));
    w.setPage(4, new HeadAngleCallibrationPage(stack, queue, nav, data, w.GetHeadAngleCollectionField(), &w));
    w.setPage(5, new HeadAngleVerificationPage(stack, queue, nav, data, w.GetHeadAngleCollectionField(), &w));
    w.setPage(6, new EllipseCompassCorrectionPage(stack, queue, nav, data, &w));
    w.setPage(7, new EllipsePitchRollPage(stack, queue, nav, data, &w));
    w.setPage(8, new EllipseHeadingPage(stack, queue, nav, data, &w));
    w.setPage(9, new HeadYawHeadingCalculationPage(stack, queue, nav, data, w.GetHeadYawCollectionField(), &w));
    w.setPage(10, new HeadYawPitchRollPage(stack, queue, nav, data, w.GetHeadYawCollectionField(), &w));
    w.setPage(11, new HeadYawRotatedPage(stack, queue, nav, data, w.GetHeadYawCollectionField(), &w));
    w.setPage(12, new HeadYawCallibrationPage(stack, queue, nav, data, w.GetHeadYawCollectionField(), &w));
    w.setPage(13, new HeadYawVerificationPage(stack, queue, nav, data, w.GetHeadYawCollectionField(), &w));
    // Has to stay registered under kExportPageId, the id EnterStep gives once the queue is empty.
    w.setPage(14, new ExportWizardPage(stack, queue, nav, data, &w));
    // The labels go in as a plain pointer, since the wizard only borrows them and offers no field
    // address for them.
    w.setPage(15, new VedbaWizardPage(stack, queue, nav, w.GetLabelCollection(), data, &w));
    w.setPage(16, new ConstantSpeed(stack, queue, nav, data, &w));
    w.setPage(17, new AlignmentCorrectionPage(stack, queue, nav, data, &w));
    // Takes the head yaw field that pages 9 to 13 use as well, beside the parameters it shares
    // with page 19.
    w.setPage(
        18, new DeadReckoningPathPage(stack, queue, nav, data, w.GetParamsField(), w.GetHeadYawCollectionField(), &w));
    w.setPage(19, new DeadReckoningPathCorrectionPage(stack, queue, nav, data, w.GetParamsField(), &w));
    // Pages 20 and 21 meet in the logger field: what one stores there the other finds, and the
    // wizard's destructor frees it.
    w.setPage(20, new ImportVLDataWizardPage(stack, queue, nav, data, w.GetLoggerDataSetField(), &w));
    w.setPage(21, new AlignVLDataWizardPage(stack, queue, nav, data, w.GetLoggerDataSetField(), &w));
    w.setPage(23, new ImportGPSWizardPage(stack, queue, nav, data, w.GetGpsDataSetField(), &w));
    w.setPage(24, new AlignGPSDataWizardPage(stack, queue, nav, data, w.GetGpsDataSetField(), &w));
    // Gets no wizard pointer, yet setPage still hands it to the wizard, whose destructor deletes
    // it with the other pages.
    w.setPage(25, new CompassErrorInputPage(stack, queue, nav, data));
}
