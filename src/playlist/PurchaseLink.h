#pragma once

#include <QString>

// The four values of a PayPal single-item payment link, as the user typed them.
struct PurchaseLinkFields {
    QString account;   // the seller's PayPal account (business identifier)
    QString itemName;  // free text
    QString price;     // free text; not checked to be a number
    QString currency;  // e.g. "USD"
};

// The item name as it stands in the link: its UTF-8 bytes, ASCII letters and digits as they are,
// every other byte as "%" and two upper-case hexadecimal digits ("Café" -> "Caf%C3%A9").
QString EncodePurchaseItemName(const QString& itemName);

// A link value other than the item name: characters that are harmless in a query value stay as
// typed ("seller@example.com", "9.99"); those that would end the value or change its meaning
// ('&', '=', '+', '#', '%', blanks, non-ASCII) are percent-encoded.
QString EncodePurchaseValue(const QString& value);

// What must still be typed before a link can lead anywhere (the account and the price), as a
// sentence for the user; empty when nothing is missing. Blanks alone count as missing.
QString MissingPurchaseFields(const PurchaseLinkFields& fields);

// The payment link for the fields, each trimmed of surrounding white space first.
QString MakePurchaseLink(const PurchaseLinkFields& fields);
