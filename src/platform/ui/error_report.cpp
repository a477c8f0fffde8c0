/*
 * Turns exceptions into message boxes, reading what() as UTF-8; Guarded wraps a handler so that a
 * std::exception leaving it ends in ShowException.
 */
#include "platform/ui/error_report.h"

#include "platform/ui/message_boxes.h"

#include <QString>

void ShowException(const std::exception &error)
{
    MessageBox(QString::fromUtf8(error.what()), ApplicationTitle(), mtError, {mbOK});
}

QString FailureText(const QString &context, const std::exception &error)
{
    return context + u'\r' + QString::fromUtf8(error.what());
}

void ShowFailure(const QString &context, const std::exception &error) { ShowMessage(FailureText(context, error)); }

std::function<void()> Guarded(std::function<void()> handler)
{
    return [handler = std::move(handler)] {
        try {
            // An empty handler throws std::bad_function_call here, which is shown like other
            // errors.
            handler();
        } catch (const std::exception &e) {
            ShowException(e);
        }
    };
}
