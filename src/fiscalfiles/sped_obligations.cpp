/*
 * Walks the assessments of a filled block E and appends an obligation for each positive amount,
 * the ICMS ones under E110 and the ST ones under E210. Both loops use the same helper, which
 * reports whether it wrote anything; that answer decides whether a missing revenue code matters.
 * The block must already have its E001 and its amounts. Records are only added, so a second call
 * on the same block would add them again.
 */
#include "fiscalfiles/sped_obligations.h"

#include "fiscal/core/currency.h"
#include "sped/fiscal/fis_efd_bloco_e_class.h"

namespace {

using namespace FisEFDBloco_E;

// Month first, both parts filled with zeros: a period starting on 1 May 2024 gives "052024".
QString MesReferencia(TDateTime inicio)
{
    int a, m, d;
    DecodeDate(inicio, a, m, d);
    return QStringLiteral("%1%2").arg(m, 2, 10, QLatin1Char('0')).arg(a, 4, 10, QLatin1Char('0'));
}

// One obligation in `lista` for each amount above 0.
template <class TLista>
bool Obriga(TLista &lista, const char *codigo, Currency valor, TDateTime inicio, TDateTime fim, const QString &codRec,
            int dia)
{
    // Zero and negative amounts write nothing, and the false tells the caller that no revenue code
    // was needed.
    if (valor <= Currency())
        return false;
    auto *o = lista.New();
    o->COD_OR = QLatin1String(codigo);
    o->VL_OR = valor;
    o->DT_VCTO = VencimentoObrigacao(fim, dia);
    o->COD_REC = codRec.trimmed();
    o->IND_PROC = FisEFDBlocos::opNenhum;
    o->MES_REF = MesReferencia(inicio);
    return true;
}

// The field as the window labels it, in the row "E116 DIA VENC." of its complementary page.
QString FaltaCodigo(const char *registro, const char *campo)
{
    // The row label is fixed because the fields for E116 and E250 sit in the same row; only the
    // record and the field name change.
    return QStringLiteral("%1: código de receita (COD_REC) não informado; preencha \"%2\" em D. COMPLEMENTAR, na "
                          "linha \"E116 DIA VENC.\", e grave os dados complementares.")
        .arg(QLatin1String(registro), QString::fromUtf8(campo));
}

} // namespace

TDateTime VencimentoObrigacao(TDateTime fimPeriodo, int dia)
{
    int a, m, d;
    DecodeDate(fimPeriodo, a, m, d);
    // December rolls over: month 12 of 2024 becomes 13, then month 1 of 2025.
    if (++m > 12)
        m = 1, ++a;
    // The day is limited to the target month, not to the period's own: day 30 after January 2024
    // gives 29 February, and day 0 gives the 1st.
    return EncodeDate(a, m, qBound(1, dia, DaysInAMonth(a, m)));
}

TObrigacoes GeraObrigacoes(FisEFDBloco_E_Class::TBloco_E &b, const TRecolhimento &r)
{
    // One flag per record type, so many periods without a code still give a single line each for
    // E116 and E250.
    bool semCodigo = false, semCodigoST = false;
    TRegistroE001 &e001 = *b.RegistroE001();
    for (int i = 0; i < e001.RegistroE100.Count(); ++i) {
        const TRegistroE100 &periodo = *e001.RegistroE100.Items(i);
        TRegistroE110 &e110 = e001.RegistroE100.Items(i)->RegistroE110;
        bool escrito = Obriga(e110.RegistroE116, "000", e110.VL_ICMS_RECOLHER, periodo.DT_INI, periodo.DT_FIN,
                              r.codReceita, r.diaVencimento);
        // The call stands on the right of |= so that it runs even when the first amount was
        // written; a short-circuiting || would lose the "090" record.
        escrito |= Obriga(e110.RegistroE116, "090", e110.DEB_ESP, periodo.DT_INI, periodo.DT_FIN, r.codReceita,
                          r.diaVencimento);
        semCodigo |= escrito && r.codReceita.trimmed().isEmpty();
    }
    for (int i = 0; i < e001.RegistroE200.Count(); ++i) {
        TRegistroE200 &estado = *e001.RegistroE200.Items(i);
        // The state is compared once per E200, and the code serves all its E210; the special
        // debits below use "090" whichever state it is.
        const char *codigo = estado.UF == r.uf ? "002" : "999";
        for (int j = 0; j < estado.RegistroE210.Count(); ++j) {
            TRegistroE210 &e210 = *estado.RegistroE210.Items(j);
            bool escrito = Obriga(e210.RegistroE250, codigo, e210.VL_ICMS_RECOL_ST, estado.DT_INI, estado.DT_FIN,
                                  r.codReceitaST, r.diaVencimento);
            escrito |= Obriga(e210.RegistroE250, "090", e210.DEB_ESP_ST, estado.DT_INI, estado.DT_FIN,
                              r.codReceitaST, r.diaVencimento);
            semCodigoST |= escrito && r.codReceitaST.trimmed().isEmpty();
        }
    }
    TObrigacoes o;
    if (semCodigo) {
        o.avisos << FaltaCodigo("E116", "COD. REC. ICMS");
        o.semCodigo << QStringLiteral("E116");
    }
    if (semCodigoST) {
        o.avisos << FaltaCodigo("E250", "COD. REC. ST");
        o.semCodigo << QStringLiteral("E250");
    }
    return o;
}
