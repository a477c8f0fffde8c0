/*
 * Takes the part of tValor that falls to tProd out of tVenda, rounded to the cent: 50 of 200 with
 * a tValor of 10 gives 2.50.
 */
#include "issuing/builder/rounding.h"
#include "issuing/frm_conf_fis.h"

double TfrmConfFIS::fCalculaRateio(double tVenda, double tProd, double tValor)
{
    return ArredondaCentavoPar(tProd * tValor / tVenda);
}
