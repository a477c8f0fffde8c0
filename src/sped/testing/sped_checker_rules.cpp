/*
 * Holds the amounts and references of an EFD ICMS/IPI file's records against one another and gives
 * a message for each mismatch. The constructor of TRegras cuts the lines into fields, and
 * Verificar then makes its passes in a fixed order. Block 0 gives the informant's state, the
 * participants and the items; the C100 pass checks the documents and adds up the exits' ICMS and,
 * by state, their ST; the E110 and E200 passes read those totals. The IPI and inventory passes add
 * up their own records. A record's children are found by their place after it, and amounts are
 * compared in whole cents.
 */
#include "sped/testing/sped_checker_rules.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QString>

#include <cmath>
#include <cstdlib>

namespace SpedChecker {

namespace {

// A field past the end reads as an empty string, so a short line does no harm here and its missing
// amounts count as zero.
struct TLinha {
    int indice = 0;     // line index in the file
    QStringList campos; // REG first
    QString Reg() const { return campos.value(0); }
    QString Campo(int n) const { return campos.value(n); } // the guide's field number less 1
};

QString At(int lineIndex, const QString &message)
{
    return QStringLiteral("line %1: %2").arg(lineIndex + 1).arg(message);
}

// An amount of the file ("1234,56") in cents; empty is zero.
qint64 Centavos(const QString &valor)
{
    QString v = valor.trimmed();
    v.replace(u',', u'.');
    // Rounding is needed because 0,29 times 100 comes to slightly less than 29 in binary, and
    // cutting it off would give 28.
    return std::llround(v.toDouble() * 100);
}

// The sign is written apart because -5 / 100 is 0 and would lose it: -5 gives -0,05, and 123456
// gives 1234,56.
QString Reais(qint64 centavos)
{
    return QStringLiteral("%1%2,%3")
        .arg(centavos < 0 ? QStringLiteral("-") : QString())
        .arg(std::llabs(centavos) / 100)
        .arg(std::llabs(centavos) % 100, 2, 10, QLatin1Char('0'));
}

// The state of an IBGE municipality code by its first two digits.
QString UfDoMunicipio(const QString &codMun)
{
    static const QHash<QString, QString> ufs = {
        {"11", "RO"}, {"12", "AC"}, {"13", "AM"}, {"14", "RR"}, {"15", "PA"}, {"16", "AP"}, {"17", "TO"},
        {"21", "MA"}, {"22", "PI"}, {"23", "CE"}, {"24", "RN"}, {"25", "PB"}, {"26", "PE"}, {"27", "AL"},
        {"28", "SE"}, {"29", "BA"}, {"31", "MG"}, {"32", "ES"}, {"33", "RJ"}, {"35", "SP"}, {"41", "PR"},
        {"42", "SC"}, {"43", "RS"}, {"50", "MS"}, {"51", "MT"}, {"52", "GO"}, {"53", "DF"},
    };
    return ufs.value(codMun.left(2));
}

bool Saida(const QString &cfop) { return cfop.startsWith(u'5') || cfop.startsWith(u'6') || cfop.startsWith(u'7'); }

class TRegras {
public:
    explicit TRegras(const QStringList &lines)
    {
        // Every line keeps an entry, even one without bars, so that indice stays the true line
        // index.
        for (int i = 0; i < lines.size(); ++i) {
            QStringList f = lines[i].split(u'|');
            if (f.size() >= 2) {
                // Splitting |H010|1| gives an empty part before the first bar and after the last;
                // with the first one left in, REG would not be at 0.
                f.removeFirst();
                f.removeLast();
            }
            fLinhas.append({i, f});
        }
    }

    // To be called once on an object, since a second run would add the documents to the totals
    // again. Faults come out pass by pass, not sorted by line.
    QStringList Verificar()
    {
        LerBloco0();
        Documentos();
        ApuracaoIcms();
        ApuracaoSt();
        ApuracaoIpi();
        Inventario();
        return fFalhas;
    }

private:
    void Falha(const TLinha &l, const QString &m) { fFalhas << At(l.indice, l.Reg() + QStringLiteral(": ") + m); }

    void Igual(const TLinha &l, const char *campo, qint64 valor, qint64 esperado, const QString &porque)
    {
        if (valor != esperado)
            Falha(l, QStringLiteral("%1 %2, %3 %4").arg(QLatin1String(campo), Reais(valor), porque, Reais(esperado)));
    }

    void LerBloco0()
    {
        // The whole file is read first, so a lookup does not depend on where the 0150 or 0200
        // lines stand. A repeated COD_PART keeps its last municipality.
        for (const TLinha &l : fLinhas) {
            if (l.Reg() == u"0000")
                fUfInformante = l.Campo(8);
            else if (l.Reg() == u"0150")
                fMunicipioDoParticipante.insert(l.Campo(1), l.Campo(7));
            else if (l.Reg() == u"0200")
                fItens.insert(l.Campo(1));
        }
    }

    // C100 with the C1xx records under it.
    void Documentos()
    {
        for (int i = 0; i < fLinhas.size(); ++i) {
            const TLinha &c100 = fLinhas[i];
            if (c100.Reg() != u"C100")
                continue;
            // These pointers hold because fLinhas is not changed after the constructor.
            QList<const TLinha *> filhos;
            for (int j = i + 1; j < fLinhas.size(); ++j) {
                const QString reg = fLinhas[j].Reg();
                // Children of any depth start with C1, so the run ends at the next C100 or the
                // first other code.
                if (!reg.startsWith(u"C1") || reg == u"C100")
                    break;
                filhos.append(&fLinhas[j]);
            }
            Documento(c100, filhos);
        }
    }

    void Documento(const TLinha &c100, const QList<const TLinha *> &filhos)
    {
        const QString modelo = c100.Campo(4), situacao = c100.Campo(5), participante = c100.Campo(3);
        if (!participante.isEmpty() && !fMunicipioDoParticipante.contains(participante))
            Falha(c100, QStringLiteral("COD_PART %1 is not in 0150 (field 04)").arg(participante));
        if (modelo == u"65") {
            // Exception 9: COD_PART, VL_BC_ICMS_ST, VL_ICMS_ST, VL_IPI, VL_PIS, VL_COFINS, VL_PIS_ST, VL_COFINS_ST.
            for (int campo : {3, 22, 23, 24, 25, 26, 27, 28})
                if (!c100.Campo(campo).isEmpty())
                    Falha(c100, QStringLiteral("an NFC-e's field %1 holds \"%2\" (block C, exception 9)")
                                    .arg(campo + 1, 2, 10, QLatin1Char('0'))
                                    .arg(c100.Campo(campo)));
        }
        if (situacao == u"02" || situacao == u"03" || situacao == u"04" || situacao == u"05") {
            // Exception 1: REG, IND_OPER, IND_EMIT, COD_MOD, COD_SIT, SER, NUM_DOC and CHV_NFE only.
            for (int campo = 1; campo < c100.campos.size(); ++campo) {
                const bool chave = campo == 8;
                // The key, index 8, may be filled for 02, 03 and 04 but not for 05.
                const bool permitido = campo == 1 || campo == 2 || (campo >= 4 && campo <= 7) || (chave && situacao != u"05");
                if (!permitido && !c100.Campo(campo).isEmpty())
                    Falha(c100, QStringLiteral("a document of situation %1 fills field %2 (block C, exception 1)")
                                    .arg(situacao)
                                    .arg(campo + 1, 2, 10, QLatin1Char('0')));
            }
            if (situacao != u"05" && (modelo == u"55" || modelo == u"65") && c100.Campo(8).isEmpty())
                Falha(c100, QStringLiteral("a document of situation %1 without its key (block C, exception 1)").arg(situacao));
            if (!filhos.isEmpty())
                Falha(*filhos.first(), QStringLiteral("under a document of situation %1 (block C, exception 1)").arg(situacao));
            // Leaving here keeps these documents out of the debits and the ST, and spares them the
            // need for a C190.
            return;
        }
        QList<const TLinha *> c190;
        bool c170 = false, permiteC170 = false;
        for (const TLinha *f : filhos) {
            if (f->Reg() == u"C190")
                c190.append(f);
            c170 |= f->Reg() == u"C170";
            permiteC170 |= f->Reg() == u"C176" || f->Reg() == u"C177" || f->Reg() == u"C180" || f->Reg() == u"C181";
        }
        // Field 03 at 0 marks an own document; one of the four records anywhere under it is enough
        // to allow C170.
        if (modelo == u"55" && c100.Campo(2) == u"0" && c170 && !permiteC170)
            Falha(c100, QStringLiteral("an own NF-e with C170 and no C176, C177, C180 or C181 (block C, exception 2)"));
        if (c190.isEmpty()) {
            Falha(c100, QStringLiteral("a regular document without C190"));
            // Going on would hold each total against zero and report the one fault up to six times
            // more.
            return;
        }
        // Fields 12, 21 to 25 against the sums of C190's fields 05 to 08 and 11.
        const struct {
            const char *nome;
            // Both are Campo indexes, one less than the guide's number: VL_DOC, field 12 of C100,
            // is held against field 05 of C190.
            int campoC100, campoC190;
        } somas[] = {{"VL_DOC", 11, 4},     {"VL_BC_ICMS", 20, 5}, {"VL_ICMS", 21, 6},
                     {"VL_BC_ICMS_ST", 22, 7}, {"VL_ICMS_ST", 23, 8}, {"VL_IPI", 24, 10}};
        for (const auto &s : somas) {
            qint64 soma = 0;
            for (const TLinha *g : c190)
                soma += Centavos(g->Campo(s.campoC190));
            Igual(c100, s.nome, Centavos(c100.Campo(s.campoC100)), soma, QStringLiteral("its C190 add up to"));
        }
        const QString municipio = fMunicipioDoParticipante.value(participante);
        // A document without a known participant, such as an NFC-e, counts to the informant's
        // state; a COD_MUN of 3304557 gives RJ.
        const QString uf = municipio.isEmpty() ? fUfInformante : UfDoMunicipio(municipio);
        for (const TLinha *g : c190)
            if (Saida(g->Campo(2))) {
                // Field 07 of an exit's C190 goes to the debits and field 09 to the state's ST,
                // where a zero makes no entry.
                fDebitos += Centavos(g->Campo(6));
                if (const qint64 st = Centavos(g->Campo(8)); st != 0)
                    fStPorUf[uf] += st;
            }
    }

    void ApuracaoIcms()
    {
        for (int i = 0; i < fLinhas.size(); ++i) {
            const TLinha &e110 = fLinhas[i];
            if (e110.Reg() != u"E110")
                continue;
            Igual(e110, "VL_TOT_DEBITOS", Centavos(e110.Campo(1)), fDebitos,
                  QStringLiteral("the exits' C190 carry an ICMS of"));
            qint64 obrigacoes = 0;
            // The other E11x records are passed over without ending the run.
            for (int j = i + 1; j < fLinhas.size() && fLinhas[j].Reg().startsWith(u"E11"); ++j)
                if (fLinhas[j].Reg() == u"E116")
                    obrigacoes += Centavos(fLinhas[j].Campo(2));
            Igual(e110, "VL_ICMS_RECOLHER + DEB_ESP", Centavos(e110.Campo(12)) + Centavos(e110.Campo(14)), obrigacoes,
                  QStringLiteral("its E116 add up to"));
        }
    }

    void ApuracaoSt()
    {
        QSet<QString> apuradas;
        for (int i = 0; i < fLinhas.size(); ++i) {
            const TLinha &e200 = fLinhas[i];
            if (e200.Reg() != u"E200")
                continue;
            const QString uf = e200.Campo(1);
            apuradas.insert(uf);
            for (int j = i + 1; j < fLinhas.size() && fLinhas[j].Reg() != u"E200" && fLinhas[j].Reg().startsWith(u"E2");
                 ++j) {
                const TLinha &e210 = fLinhas[j];
                if (e210.Reg() != u"E210")
                    continue;
                // Here v takes the guide's own field number, so v(8) is Campo(7) and the sums
                // below read like the guide's expressions.
                const auto v = [&](int campo) { return Centavos(e210.Campo(campo - 1)); };
                Igual(e210, "VL_RETENCAO_ST", v(8), fStPorUf.value(uf),
                      QStringLiteral("the exits' C190 to %1 retained").arg(uf));
                const qint64 debitos = v(8) + v(9) + v(10), creditos = v(3) + v(4) + v(5) + v(6) + v(7);
                // Field 11 stops at zero and the rest goes to field 14: with debits of 12,00,
                // credits of 20,00 and no field 12, they must be 0,00 and 8,00.
                Igual(e210, "VL_SLD_DEV_ANT_ST", v(11), std::max<qint64>(0, debitos - creditos),
                      QStringLiteral("field 11's expression gives"));
                Igual(e210, "VL_ICMS_RECOL_ST", v(13), v(11) - v(12), QStringLiteral("fields 11 less 12 give"));
                const qint64 saldo = debitos - creditos - v(12);
                Igual(e210, "VL_SLD_CRED_ST_TRANSPORTAR", v(14), saldo >= 0 ? 0 : -saldo,
                      QStringLiteral("field 14's expression gives"));
                qint64 obrigacoes = 0;
                // The run ends at the next E210, so each one is held only against its own E250.
                for (int k = j + 1; k < fLinhas.size() && (fLinhas[k].Reg() == u"E220" || fLinhas[k].Reg() == u"E230" ||
                                                         fLinhas[k].Reg() == u"E240" || fLinhas[k].Reg() == u"E250");
                     ++k)
                    if (fLinhas[k].Reg() == u"E250")
                        obrigacoes += Centavos(fLinhas[k].Campo(2));
                Igual(e210, "VL_ICMS_RECOL_ST + DEB_ESP_ST", v(13) + v(15), obrigacoes,
                      QStringLiteral("its E250 add up to"));
            }
        }
        // This needs apuradas complete, hence its place after the loop. There is no record to
        // point at, so the message has no line number.
        for (auto it = fStPorUf.cbegin(); it != fStPorUf.cend(); ++it)
            if (it.value() > 0 && !apuradas.contains(it.key()))
                fFalhas << QStringLiteral("no E200 for %1, whose C190 retained an ICMS-ST of %2 (E200's validation)")
                               .arg(it.key(), Reais(it.value()));
    }

    void ApuracaoIpi()
    {
        // Adds up the exits' E510 since the last E520, so they must stand before the E520 they
        // belong to.
        qint64 debitos = 0;
        for (const TLinha &l : fLinhas) {
            if (l.Reg() == u"E510" && Saida(l.Campo(1)))
                debitos += Centavos(l.Campo(5));
            if (l.Reg() != u"E520")
                continue;
            const auto v = [&](int campo) { return Centavos(l.Campo(campo - 1)); };
            Igual(l, "VL_DEB_IPI", v(3), debitos, QStringLiteral("the exits' E510 add up to"));
            // Debits are fields 03 and 05, credits 02, 04 and 06. A balance of -5,00 asks for 5,00
            // in field 07 and 0,00 in field 08.
            const qint64 saldo = v(3) + v(5) - (v(2) + v(4) + v(6));
            Igual(l, "VL_SC_IPI", v(7), saldo < 0 ? -saldo : 0, QStringLiteral("field 07's expression gives"));
            Igual(l, "VL_SD_IPI", v(8), saldo >= 0 ? saldo : 0, QStringLiteral("field 08's expression gives"));
            // The next period starts from zero, or its E520 would be held against the earlier E510
            // too.
            debitos = 0;
        }
    }

    void Inventario()
    {
        for (int i = 0; i < fLinhas.size(); ++i) {
            const TLinha &h005 = fLinhas[i];
            if (h005.Reg() != u"H005")
                continue;
            qint64 soma = 0;
            // H020 and H030 are let through so that an H010 after them still counts to the same
            // H005.
            for (int j = i + 1; j < fLinhas.size() && (fLinhas[j].Reg() == u"H010" || fLinhas[j].Reg() == u"H020" ||
                                                     fLinhas[j].Reg() == u"H030");
                 ++j) {
                const TLinha &h010 = fLinhas[j];
                if (h010.Reg() != u"H010")
                    continue;
                soma += Centavos(h010.Campo(5));
                if (!fItens.contains(h010.Campo(1)))
                    Falha(h010, QStringLiteral("COD_ITEM %1 is not in 0200 (field 02)").arg(h010.Campo(1)));
            }
            Igual(h005, "VL_INV", Centavos(h005.Campo(2)), soma, QStringLiteral("its H010 add up to"));
        }
    }

    QList<TLinha> fLinhas;
    QStringList fFalhas;
    QString fUfInformante;
    QHash<QString, QString> fMunicipioDoParticipante;
    QSet<QString> fItens;
    qint64 fDebitos = 0;
    // ST of the exits' C190 by state, in cents; a QMap keeps the messages on missing E200 in the
    // order of the state codes.
    QMap<QString, qint64> fStPorUf;
};

} // namespace

QStringList CheckIcmsIpiRules(const QStringList &lines) { return TRegras(lines).Verificar(); }

} // namespace SpedChecker
