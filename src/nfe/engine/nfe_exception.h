// EFisNFeException: the exception of the NF-e component and its document
// list, web services and receipts; a framework exception.
//
//   throw EFisNFeException(QStringLiteral("ID Inválido. Impossível Salvar XML"));
//   catch (const EFisDFeException &e) { show(e.Message()); }   // catches it too
#pragma once

#include "fiscal/xml/dfe_exception.h"

class EFisNFeException : public EFisDFeException {
public:
    using EFisDFeException::EFisDFeException;
};
