// The document validator: cleans a Brazilian document number and checks it
// by kind (CPF, CNPJ, state abbreviation, state registration, postal code,
// GTIN), answering a Portuguese message when it is refused.
//
//   FisValidador::TFisValidador v;
//   v.SetTipoDocto(FisValidador::docCNPJ);
//   v.SetDocumento(QStringLiteral("11.222.333/0001-81"));
//   if (!v.Validar()) report(v.MsgErro());
//
//   FisValidador::ValidarDocumento(FisValidador::docCEP, cep, uf);  // "" when valid
#pragma once

#include "fiscal/validation/check_digit.h"
#include "fiscal/core/fis_component.h"

#include <QString>

#include <functional>

namespace FisValidador {

// Any int is a valid value of the type, so a wrong kind reaches Validar's error.
enum TFisValTipoDocto : int { docCPF, docCNPJ, docUF, docInscEst, docCEP, docGTIN };

using TFisValidadorMsg = std::function<void(const QString &Mensagem)>;

// A component: an owner, when given, frees it.
class TFisValidador : public TFisComponent {
public:
    explicit TFisValidador(TComponent *AOwner = nullptr);

    // True when Documento is valid for TipoDocto. A failed check calls
    // OnMsgErro, then raises std::runtime_error(MsgErro) with RaiseExcept.
    bool Validar();

    TFisValTipoDocto TipoDocto() const { return fTipoDocto; }
    void SetTipoDocto(TFisValTipoDocto tipo) { fTipoDocto = tipo; }

    const QString &Documento() const { return fDocumento; }
    // A new value resets MsgErro to "Função Validar não foi chamada", clears
    // DigitoCalculado and stores the cleaned text as DoctoValidado.
    void SetDocumento(const QString &documento);

    // State abbreviation for the state-registration and postal-code rules.
    const QString &Complemento() const { return fComplemento; }
    void SetComplemento(const QString &complemento) { fComplemento = complemento; }

    // Characters dropped by the cleaning ("./-").
    const QString &IgnorarChar() const { return fIgnorarChar; }
    void SetIgnorarChar(const QString &chars) { fIgnorarChar = chars; }

    bool PermiteVazio() const { return fPermiteVazio; }
    void SetPermiteVazio(bool v) { fPermiteVazio = v; }
    // Left-pad the cleaned number with '0' to the kind's length first.
    bool AjustarTamanho() const { return fAjustarTamanho; }
    void SetAjustarTamanho(bool v) { fAjustarTamanho = v; }
    // Append the computed digits to a check-digit message.
    bool ExibeDigitoCorreto() const { return fExibeDigitoCorreto; }
    void SetExibeDigitoCorreto(bool v) { fExibeDigitoCorreto = v; }
    bool RaiseExcept() const { return fRaiseExcept; }
    void SetRaiseExcept(bool v) { fRaiseExcept = v; }

    const TFisValidadorMsg &OnMsgErro() const { return fOnMsgErro; }
    void SetOnMsgErro(TFisValidadorMsg handler) { fOnMsgErro = std::move(handler); }

    // The cleaned (and, where a rule pads it, padded) number.
    const QString &DoctoValidado() const { return fDoctoValidado; }
    // Empty after a successful check.
    const QString &MsgErro() const { return fMsgErro; }
    // The check digit(s) the last rule computed.
    const QString &DigitoCalculado() const { return fDigitoCalculado; }
    TFisCalcDigito &Modulo() { return fModulo; }

private:
    QString Limpar(const QString &texto) const;

    // The rules; each reads fDoctoValidado and leaves a refusal in fMsgErro.
    void RegraCPF();
    void RegraCNPJ();
    void RegraUF(const QString &uf);
    void RegraInscEst();
    void RegraCEP();
    void RegraGTIN();

    TFisValTipoDocto fTipoDocto = docCPF;
    QString fDocumento;
    QString fComplemento;
    QString fIgnorarChar;
    bool fPermiteVazio = false;
    bool fAjustarTamanho = false;
    bool fExibeDigitoCorreto = false;
    bool fRaiseExcept = false;
    TFisValidadorMsg fOnMsgErro;
    QString fDoctoValidado;
    QString fMsgErro;
    QString fDigitoCalculado;
    TFisCalcDigito fModulo;
};

// Checks one document with a fresh validator (no exception on refusal);
// the empty text when valid, else the message.
QString ValidarDocumento(TFisValTipoDocto tipo, const QString &documento, const QString &complemento);

} // namespace FisValidador
