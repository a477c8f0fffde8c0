// Rounding of the NFC-e builder's shares and taxes: to the cent, a value
// exactly halfway between two cents going to the even cent. The value is
// read to four places first, so that 0.125 stored as 0.12499999... counts
// as halfway.
//
//   ArredondaCentavoPar(3.335);   // 3.34
//   ArredondaCentavoPar(3.345);   // 3.34
#pragma once

double ArredondaCentavoPar(double valor);
