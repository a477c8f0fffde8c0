/*
 * Runs the file and folder dialogs through AskBox. Each fills a TBoxRequest and accepts only mrOk
 * with a non-empty value. Otherwise the caller's FileName or folder stays unchanged.
 */
#include "platform/ui/file_dialogs.h"

#include "platform/ui/message_boxes.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

bool TOpenDialog::Execute()
{
    TBoxRequest r;
    r.kind = TBoxRequest::OpenFile;
    r.title = Title;
    r.text = QtFileFilter(Filter);
    r.value = InitialDir;
    r.buttons = {mbOK, mbCancel};
    const TBoxAnswer a = AskBox(r);
    if (a.result != mrOk || a.value.isEmpty())
        return false;
    FileName = a.value;
    return true;
}

bool TSaveDialog::Execute()
{
    TBoxRequest r;
    r.kind = TBoxRequest::SaveFile;
    r.title = Title;
    r.text = QtFileFilter(Filter);
    // With either part empty, the sum is just the other one; filePath puts the separator between
    // them only when both are set.
    r.value = InitialDir.isEmpty() || FileName.isEmpty() ? InitialDir + FileName
                                                         : QDir(InitialDir).filePath(FileName);
    r.buttons = {mbOK, mbCancel};
    const TBoxAnswer a = AskBox(r);
    if (a.result != mrOk || a.value.isEmpty())
        return false;
    FileName = a.value;
    // With DefaultExt "txt", "a" becomes "a.txt" while "a.b" stays; DefaultExt is therefore given
    // without its dot.
    if (!DefaultExt.isEmpty() && QFileInfo(FileName).suffix().isEmpty())
        FileName += u'.' + DefaultExt;
    return true;
}

bool SelectDirectory(const QString &title, QString &pasta)
{
    TBoxRequest r;
    r.kind = TBoxRequest::Folder;
    r.title = title;
    r.value = pasta;
    r.buttons = {mbOK, mbCancel};
    const TBoxAnswer a = AskBox(r);
    if (a.result != mrOk || a.value.isEmpty())
        return false;
    pasta = a.value;
    return true;
}

QString QtFileFilter(const QString &filter)
{
    // Qt reads the patterns from the parentheses of the description.
    const QStringList parts = filter.split(u'|');
    QStringList out;
    // Steps over description and pattern pairs; a last description without patterns is kept alone.
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        const QString patterns = i + 1 < parts.size() ? QString(parts[i + 1]).replace(u';', u' ') : QString();
        // "Text|*.txt;*.log" gives "Text (*.txt *.log)"; a description already holding "(" passes
        // unchanged.
        out << (patterns.isEmpty() || parts[i].contains(u'(') ? parts[i] : parts[i] + " (" + patterns + ")");
    }
    return out.join(QStringLiteral(";;"));
}
