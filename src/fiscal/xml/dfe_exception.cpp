/*
 * Keeps the message as UTF-8 inside std::runtime_error, the encoding Message() reads back, either
 * passed through FisStr or exactly as given.
 */
#include "fiscal/xml/dfe_exception.h"

#include "fiscal/util/fis_util_text.h"

EFisDFeException::EFisDFeException(const QString &message)
    : std::runtime_error(FisUtil::FisStr(message).toStdString())
{
}

EFisDFeException::EFisDFeException(const QString &message, AsItStands)
    : std::runtime_error(message.toStdString())
{
}

EFisDFeException EFisDFeException::CreateDef(const QString &message) { return EFisDFeException(message, AsItStands{}); }
