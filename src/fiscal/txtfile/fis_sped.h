// The base of every SPED block writer: a fiscal text-file writer with the
// file's period, the written flag the generator components keep, and the
// virtual clearing that prepares a block for another generation.
//
//   class TBloco_C : public FisSped::TFisSPED {
//       void CriaRegistros() override;    // the block's fixed records
//       void LiberaRegistros() override;  // frees them
//   };
//   bloco.LimpaRegistros();               // free, empty Conteudo, create again
#pragma once

#include "fiscal/core/date_time.h"
#include "fiscal/txtfile/fis_txt_class.h"

#include <QString>

#include <functional>
#include <stdexcept>

namespace FisSped {

// Base of the SPED Fiscal writer's exception class.
class EFisSPEDException : public std::runtime_error {
public:
    explicit EFisSPEDException(const QString &message);
    QString Message() const { return QString::fromUtf8(what()); }
};

// Write hook of the block writers: receives a record line and may replace it.
using TWriteRegistroEvent = std::function<void(QString &ALinha)>;

class TFisSPED : public TFisTXTClass {
public:
    TFisSPED();
    ~TFisSPED() override;

    // The period of the file.
    TDateTime DT_INI() const { return fDT_INI; }
    void SetDT_INI(TDateTime value) { fDT_INI = value; }
    TDateTime DT_FIN() const { return fDT_FIN; }
    void SetDT_FIN(TDateTime value) { fDT_FIN = value; }
    // Set by the generator once the block is in the file.
    bool Gravado() const { return fGravado; }
    void SetGravado(bool value) { fGravado = value; }

    // Create and free the block's records; nothing here.
    virtual void CriaRegistros();
    virtual void LiberaRegistros();
    // LiberaRegistros, empty Conteudo, CriaRegistros.
    virtual void LimpaRegistros();

private:
    TDateTime fDT_INI;
    TDateTime fDT_FIN;
    bool fGravado = false;
};

} // namespace FisSped
