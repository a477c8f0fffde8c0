/*
 * Walks the tree of pages and bands depth first, either to list its parts or to find one by name.
 * A band comes first, then its objects, then its child bands, so both walks meet parts in the same
 * order. The pointers returned stay owned by the template.
 */
#include "platform/report/model/report_template.h"

namespace Report {

namespace {

void Coletar(const TBand &band, QList<TReportComponent *> &saida)
{
    // Only the band needs the cast: constness does not pass through a unique_ptr to its object.
    saida.append(const_cast<TBand *>(&band));
    for (const auto &o : band.Objects)
        saida.append(o.get());
    for (const auto &c : band.Children)
        Coletar(*c, saida);
}

} // namespace

QList<TReportComponent *> TReportTemplate::AllObjects() const
{
    QList<TReportComponent *> saida;
    for (const auto &p : Pages) {
        saida.append(p.get());
        for (const auto &b : p->Bands)
            Coletar(*b, saida);
    }
    return saida;
}

namespace {

TReportComponent *Procurar(const TBand &band, const QString &name)
{
    if (band.Name == name)
        return const_cast<TBand *>(&band);
    for (const auto &o : band.Objects)
        if (o->Name == name)
            return o.get();
    for (const auto &c : band.Children)
        if (TReportComponent *r = Procurar(*c, name))
            return r;
    return nullptr;
}

} // namespace

TReportComponent *TReportTemplate::FindObject(const QString &name) const
{
    for (const auto &p : Pages) {
        if (p->Name == name)
            return p.get();
        for (const auto &b : p->Bands)
            if (TReportComponent *r = Procurar(*b, name))
                return r;
    }
    return nullptr;
}

} // namespace Report
