#include "platform/report/render/barcode_128.h"

#include "platform/report/report_error.h"

#include <zint.h>

#include <algorithm>
#include <memory>

namespace Report {

QList<QPair<double, double>> BarrasCode128(const QString &valor)
{
    std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)> s(ZBarcode_Create(), &ZBarcode_Delete);
    if (!s)
        throw EReport(QStringLiteral("Sem memória para o código de barras"));
    s->symbology = BARCODE_CODE128;
    s->input_mode = UNICODE_MODE;
    s->show_hrt = 0;
    const QByteArray utf8 = valor.toUtf8();
    const int erro = ZBarcode_Encode_and_Buffer_Vector(
        s.get(), reinterpret_cast<const unsigned char *>(utf8.constData()), int(utf8.size()), 0);
    if (erro >= ZINT_ERROR || !s->vector || s->vector->width <= 0)
        throw EReport(QStringLiteral("Código de barras \"%1\" inválido: %2").arg(valor, QString::fromLatin1(s->errtxt)));
    QList<QPair<double, double>> barras;
    const double largura = s->vector->width;
    for (const zint_vector_rect *r = s->vector->rectangles; r; r = r->next)
        barras.append({r->x / largura, r->width / largura});
    std::sort(barras.begin(), barras.end());
    return barras;
}

} // namespace Report
