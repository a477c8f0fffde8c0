/*
 * Stores the message as UTF-8, which Mensagem() decodes back.
 */
#include "platform/report/report_error.h"

namespace Report {

EReport::EReport(const QString &mensagem) : std::runtime_error(mensagem.toStdString()) {}

} // namespace Report
