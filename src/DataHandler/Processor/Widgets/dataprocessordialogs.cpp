// The dialog side of DataProcessor: each operation asks for its parameters
// in its dialog (through ModalSeam) and then derives its columns. Kept apart
// from dataprocessor.cpp so the processor itself needs no widgets.
#include "DataHandler/Processor/Widgets/dataprocessordialogs.h"

#include "Common/Widgets/modalseam.h"
#include "Common/Widgets/progressdialogreporter.h"
#include "DataHandler/Processor/Widgets/basicfunctiondialog.h"
#include "DataHandler/Processor/Widgets/derivativedialog.h"
#include "DataHandler/Processor/Widgets/furtheroperationdialogs.h"
#include "DataHandler/Processor/Widgets/movingaveragedialog.h"
#include "DataHandler/Processor/Widgets/normalizedialog.h"
#include "DataHandler/Processor/Widgets/normalizevectordialog.h"
#include "DataHandler/Processor/Widgets/odbadialog.h"
#include "DataHandler/Processor/Widgets/pitchrolldialog.h"
#include "DataHandler/Processor/Widgets/staticdynamicaccdialog.h"
#include "DataHandler/Processor/Widgets/vedbadialog.h"
#include "DataHandler/dataset.h"

#include <QApplication>
#include <QtDebug>

#include <memory>

bool DataProcessorDialogs::Process(int id)
{
    m_NewAttributes.clear();
    m_ErrorText.clear();
    m_DoneText.clear();
    if (!m_DataSet) {
        qDebug() << "No data file specified. Returning.";
        return false;
    }
    if (id < 0 || id >= kOperationCount + kFurtherOperationCount)
        return false;
    // Every operation needs at least one row and one attribute; the dialogs
    // of an empty set would offer nothing to choose.
    if (!CheckDataSet())
        return false;
    // A week of rows takes seconds in some operations: from a million rows
    // on, every operation shows its progress and can be cancelled. A
    // reporter set by the caller (a test) stays.
    std::unique_ptr<ProgressDialogReporter> dialog;
    if (!m_Progress && m_DataSet->GetItemCount() >= kProgressDialogRows) {
        dialog = std::make_unique<ProgressDialogReporter>(
            QApplication::activeWindow(),
            ProgressDialogReporter::Options{GetOperationName(id).replace(QStringLiteral("&&"), QStringLiteral("&")),
                                            QStringLiteral("Cancel")});
        m_Progress = dialog.get();
    }
    const bool done = ProcessOperation(id);
    if (dialog)
        m_Progress = nullptr;
    return done;
}

bool DataProcessorDialogs::ProcessOperation(int id)
{
    if (id >= kOperationCount)
        return ProcessFurther(id);
    switch (id) {
    case MovingAverageOp: return movingAverage();
    case OdbaOp: return odba();
    case BasicFunctionOp: return basicFunction();
    case DerivativeOp: return derivative();
    case NormalizeOp: return normalize();
    case NormalizeVectorOp: return normalizeVector();
    case VedbaOp: return vedba();
    case PitchRollOp: return pitchRoll();
    case StaticDynamicAccOp: return staticDynAcc();
    default: return false;
    }
}

bool DataProcessorDialogs::movingAverage()
{
    MovingAverageDialog dialog(m_DataSet, nullptr);
    if (!dialog.ExecForName())
        return false;
    return DeriveMovingAverage(dialog.GetAttributeName(), dialog.GetAttributeIndex(), dialog.GetWindowSize());
}

bool DataProcessorDialogs::odba()
{
    OdbaDialog dialog(m_DataSet, nullptr);
    if (!dialog.ExecForName())
        return false;
    return DeriveOdba(dialog.GetAttributeName(), dialog.GetXIndex(), dialog.GetYIndex(), dialog.GetZIndex(),
                       dialog.GetWindowSize());
}

bool DataProcessorDialogs::basicFunction()
{
    BasicFunctionDialog dialog(m_DataSet, nullptr);
    if (!dialog.ExecForName())
        return false;
    return DeriveBasicFunction(dialog.GetAttributeName(), dialog.GetFirstAttributeIndex(), dialog.GetFunction(),
                                dialog.GetSecondAttributeIndex());
}

bool DataProcessorDialogs::derivative()
{
    DerivativeDialog dialog(m_DataSet, nullptr);
    if (!dialog.ExecForName())
        return false;
    return DeriveDerivative(dialog.GetAttributeName(), dialog.GetAttributeIndex());
}

bool DataProcessorDialogs::normalize()
{
    NormalizeDialog dialog(m_DataSet, nullptr);
    if (!dialog.ExecForName())
        return false;
    return DeriveNormalize(dialog.GetAttributeName(), dialog.GetAttributeIndex());
}

bool DataProcessorDialogs::normalizeVector()
{
    NormalizeVectorDialog dialog(m_DataSet, nullptr);
    if (ModalSeam::Exec(&dialog) != QDialog::Accepted)
        return false;
    return DeriveNormalizeVector(dialog.GetXIndex(), dialog.GetYIndex(), dialog.GetZIndex());
}

bool DataProcessorDialogs::vedba()
{
    VedbaDialog dialog(m_DataSet, nullptr);
    if (!dialog.ExecForName())
        return false;
    return DeriveVedba(dialog.GetAttributeName(), dialog.GetXIndex(), dialog.GetYIndex(), dialog.GetZIndex());
}

bool DataProcessorDialogs::pitchRoll()
{
    PitchRollDialog dialog(m_DataSet, false, nullptr);
    if (ModalSeam::Exec(&dialog) != QDialog::Accepted)
        return false;
    return DerivePitchRoll(dialog.GetXAccIndex(), dialog.GetYAccIndex(), dialog.GetZAccIndex());
}

bool DataProcessorDialogs::staticDynAcc()
{
    StaticDynamicAccDialog dialog(m_DataSet, nullptr);
    if (ModalSeam::Exec(&dialog) != QDialog::Accepted)
        return false;
    return DeriveStaticDynamicAcc(dialog.GetXIndex(), dialog.GetYIndex(), dialog.GetZIndex(),
                                   dialog.GetWindowSize());
}
