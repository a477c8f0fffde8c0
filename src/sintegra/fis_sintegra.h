// TFisSintegra: the writer of the Sintegra file (fixed-width records of 126
// characters, Windows-1252, CR LF). It holds the four single records and the
// thirty lists; GeraArquivo writes every record type in the file's order,
// the totals of record 90 last, and then empties the lists, also when an
// error stops the file. The file is written under a temporary name and takes
// its own only when whole. The single records keep their values.
//
//   Sintegra::TFisSintegra sintegra(owner);
//   sintegra.Registro10.CNPJ = u"12.345.678/0001-95"_s;
//   sintegra.Registros50.New()->ValorContabil = 1234.5;
//   sintegra.FileName = u"/tmp/sintegra.txt"_s;
//   sintegra.GeraArquivo();       // 10, 11, 50, two 90 lines; the lists are empty again
#pragma once

#include "sintegra/sintegra_records.h"

#include "fiscal/core/fis_component.h"

#include <QString>

#include <functional>

namespace Sintegra {

// The validator the file follows: 5.2.3 writes all 60A, 60D and 60I after
// all 60M lines; 5.2.4 writes each after its own 60M.
enum TVersaoValidador { vv523, vv524 };

class TSintegraArquivo;

class TFisSintegra : public TFisComponent {
public:
    explicit TFisSintegra(TComponent *AOwner = nullptr);
    ~TFisSintegra() override;

    QString FileName;
    TVersaoValidador VersaoValidador = vv524;
    QString Versao() const { return QStringLiteral("0.9.0a"); }
    bool Informa88SME = false; // "Sem Movimento de Entradas"
    bool Informa88SMS = false; // "Sem Movimento de Saídas"
    bool Informa88EAN = false;
    bool Informa88C = false;   // 88C, 88D, 88E and 88T
    bool InformaSapiMG = false; // 88SP02 and 88SP03

    TRegistro10 Registro10;
    TRegistro11 Registro11;
    TRegistro88EC Registro88EC; // written when NomeContabilista is not blank
    TRegistro88SF Registro88SF; // written when NomeEmpresa is not blank

    TRegistros50 Registros50;
    TRegistros51 Registros51;
    TRegistros53 Registros53;
    TRegistros54 Registros54;
    TRegistros55 Registros55;
    TRegistros56 Registros56;   // each written after the 54 of its document and item
    TRegistros60M Registros60M;
    TRegistros60A Registros60A; // under vv524 handed over to the 60M of its printer and day
    TRegistros60D Registros60D;
    TRegistros60I Registros60I;
    TRegistros60R Registros60R;
    TRegistros61 Registros61;
    TRegistros61R Registros61R;
    TRegistros70 Registros70;
    TRegistros71 Registros71;
    TRegistros74 Registros74;
    TRegistros75 Registros75;
    TRegistros76 Registros76;
    TRegistros77 Registros77;
    TRegistros85 Registros85;
    TRegistros86 Registros86;
    TRegistros88Ean Registros88Ean;
    TRegistros88C Registros88C;
    TRegistros88D Registros88D;
    TRegistros88E Registros88E;
    TRegistros88T Registros88T;
    TRegistros88SP02 Registros88SP02;
    TRegistros88SP03 Registros88SP03;
    TRegistros88STES Registros88STES;
    TRegistros88STITNF Registros88STITNF;

    // Receives each change made to a text so that it keeps its line (a
    // control character written as a blank), with the record and the field.
    std::function<void(const QString &message)> OnError;

    // Writes FileName. Raises std::runtime_error: "Informe um nome de
    // arquivo!" for a blank name and a folder that cannot be written (the
    // lists kept); a line refused, a number field with no number or a
    // negative one, a 60A, 60D or 60I without its 60M under vv524, a failed
    // write (the lists emptied). A file stopped by an error, or by the end
    // of the process, leaves an earlier file of that name as it was.
    void GeraArquivo();
    // Empties every list; the single records keep their values.
    void LimparRegistros();

private:
    void Gerar(TSintegraArquivo &arquivo);
    void GerarRegistros54(TSintegraArquivo &arquivo);
    void GerarConjuntoRegistros60(TSintegraArquivo &arquivo);
    void GerarRegistros90(TSintegraArquivo &arquivo);
    // The first 60M of that printer and day (time of day included), or nullptr.
    TRegistro60M *GetRegistro60M(const QString &NumSerie, TDateTime Emissao) const;
};

} // namespace Sintegra
