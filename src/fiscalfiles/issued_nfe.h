// The NF-e the shop issued in a period as its fiscal files take them: each
// note of the NF-e window (ARQ_SAI) issued between two days, its document
// as authorised (the XML stored at CAM_XML) or, without one, as the builder
// makes it from the note; how the files take it by its situation (regular,
// cancelled, voided or denied in the reduced form, or left out and why);
// its recipient as a participant; its items grouped by CST, CFOP and rate
// with the ICMS they owe (own_icms.h).
//
//   for (const NFeEmitidas::TNota &n : NFeEmitidas::DoPeriodo(con, emitente, ini, fim))
//       if (n.comoEntra == NFeEmitidas::TComoEntra::Regular)
//           for (const NFeEmitidas::TGrupo &g : NFeEmitidas::Grupos(*n.nfe, emitente.emitCRT)) ...
//   NFeEmitidas::LinhaFora(n)   // "NF-e 000012 de 05/05/2024 (CONTIGENCIA) fora do arquivo: emitida em contingência, ..."
#pragma once

#include "fiscalfiles/sped_legacy_items.h"
#include "fiscal/core/currency.h"

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TIssuingService;
class TNFe;
class TZConnection;

namespace NFeEmitidas {

enum class TComoEntra {
    Regular,     // AUTORIZADA: the document with its values
    Cancelada,   // CANCELADA: reduced, with its key (COD_SIT 02)
    Denegada,    // DENEGADA, up to 2022: reduced, with its key (COD_SIT 04)
    Inutilizada, // INUTILIZADA, up to 2022: reduced, without a key (COD_SIT 05)
    Fora,        // left out: `motivo` says why
};

// How a note of that situation, issued that day, goes into the files; the
// reason when it is left out. Denied and voided numbers have no code in the
// situation table from 2023 on, so a file leaves them out.
TComoEntra ComoEntra(const QString &situacao, const QDate &emissao, QString *motivo = nullptr);

// The recipient of a note as a participant of block 0 (0150), with its state.
using TParticipante = SpedLegacy::TParticipante;

struct TNota {
    QString nrNf;      // ARQ_SAI.NR_NF as stored
    int numero = 0;    // its value
    QString serie;     // three digits
    QString modelo;    // "55"
    QString situacao;  // STATUS_NF, trimmed
    QString chave;     // CHAVE_NF, else the document's
    QDate emissao;     // DTEMI
    QString cfop;      // COD, the note's CFOP
    QString documento; // CGC1, its digits
    QString uf;        // UF, the recipient's state
    TComoEntra comoEntra = TComoEntra::Fora;
    QString motivo;             // why it is left out
    std::shared_ptr<TNFe> nfe;  // the document: a regular note's, a cancelled one's when it reads
    TParticipante participante; // its recipient (a regular note's)
};

// The notes issued between the two days, in the order of their numbers.
// A regular note whose document cannot be read nor built is left out, with the cause.
std::vector<TNota> DoPeriodo(TZConnection &con, const TIssuingService &emitente, const QDate &ini,
                             const QDate &fim);

// The line of "Lista de erros" of a note left out.
QString LinhaFora(const TNota &nota);

// A participant the file needs without the address the guide makes
// mandatory in 0150 (END): the line that names it; empty when it has one.
QString AvisoSemEndereco(const TParticipante &p);

// The items of a document by CST (origin and CST, or the CSOSN of a CRT 1
// issuer), CFOP and ICMS rate, in the order first met: the value of the
// operation (goods less discount plus freight, insurance, other charges, ST
// and IPI), the ICMS base and value (none where SemIcmsProprio), the ST base
// and value, and the IPI with its base and CST.
struct TGrupo {
    QString cst, cfop;
    Currency aliquota{}, valorOperacao{}, baseIcms{}, icms{}, baseSt{}, icmsSt{}, baseIpi{}, ipi{};
};
std::vector<TGrupo> Grupos(const TNFe &nfe, const QString &crt);

// The IPI of a document's items by CFOP and IPI CST (E510): the value, base and tax.
struct TGrupoIpi {
    QString cfop, cst;
    Currency valor{}, base{}, ipi{};
};
std::vector<TGrupoIpi> GruposIpi(const TNFe &nfe);

// One 0150 of block 0 (either SPED file's) per recipient of a regular note
// not yet in `listados` (COD_PART), which it adds; the lines of the
// participants without an address.
template <class TBloco0>
QStringList Gera0150(TBloco0 &b, const std::vector<TNota> &notas, QSet<QString> &listados)
{
    QStringList avisos;
    for (const TNota &n : notas) {
        const TParticipante &part = n.participante;
        if (n.comoEntra != TComoEntra::Regular || part.COD_PART.isEmpty() || listados.contains(part.COD_PART))
            continue;
        listados.insert(part.COD_PART);
        SpedLegacy::Registro0150(b, part);
        if (const QString aviso = AvisoSemEndereco(part); !aviso.isEmpty())
            avisos << aviso;
    }
    return avisos;
}

// The codes (right-aligned to 13 as the registers keep them) of the
// products of the regular notes' items.
QSet<QString> Produtos(const std::vector<TNota> &notas);

// The product of each code in `codigos` as a regular note's item names it
// (code, description, unit, NCM), for a product no register holds; those
// found are taken out of `codigos`.
struct TProdutoDoDocumento {
    QString codigo, descricao, unidade, ncm;
};
QList<TProdutoDoDocumento> ProdutosDosDocumentos(const std::vector<TNota> &notas, QSet<QString> &codigos);

} // namespace NFeEmitidas
