#pragma once
// The club screens print their page: the bar's print button, which the
// screen before may have greyed or hidden, is offered again.

// Makes the navigation bar's print button pressable and shown; nothing
// without a bar.
void OfferPrintButton();
