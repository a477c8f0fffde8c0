/*
 * Stores the message as UTF-8, which Message() decodes again.
 */
#include "platform/db/db_error.h"

EZSQLException::EZSQLException(const QString &message) : std::runtime_error(message.toStdString())
{
}
