/*
 * Turns the dialog's four typed values into a single-item payment link, and names the required
 * values still missing. MakePurchaseLink trims each value and encodes it. The item name goes
 * through the stricter encoder; the other three go through one that leaves harmless query
 * characters readable.
 */
#include "playlist/PurchaseLink.h"

#include <QByteArray>

namespace {

const QString kPaymentEndpoint = QStringLiteral("https://www.paypal.com/cgi-bin/webscr");

// Query characters that carry no meaning inside a value; toPercentEncoding keeps letters,
// digits and "-._~" on its own.
const QByteArray kValueSafe = QByteArrayLiteral("!$'()*,;:@/?");

}  // namespace

QString EncodePurchaseItemName(const QString& itemName) {
    // Only letters and digits stay: the unreserved marks are encoded as well.
    return QString::fromLatin1(itemName.toUtf8().toPercentEncoding({}, QByteArrayLiteral("-._~")));
}

QString EncodePurchaseValue(const QString& value) {
    return QString::fromLatin1(value.toUtf8().toPercentEncoding(kValueSafe));
}

// The parameter order is fixed. An empty currency or item name still yields its key with nothing
// after the "=".
QString MakePurchaseLink(const PurchaseLinkFields& fields) {
    return kPaymentEndpoint + QStringLiteral("?charset=utf-8&cmd=_xclick&business=") +
           EncodePurchaseValue(fields.account.trimmed()) + QStringLiteral("&item_name=") +
           EncodePurchaseItemName(fields.itemName.trimmed()) + QStringLiteral("&amount=") +
           EncodePurchaseValue(fields.price.trimmed()) + QStringLiteral("&currency_code=") +
           EncodePurchaseValue(fields.currency.trimmed());
}

QString MissingPurchaseFields(const PurchaseLinkFields& fields) {
    const bool noAccount = fields.account.trimmed().isEmpty();
    const bool noPrice = fields.price.trimmed().isEmpty();
    // Both-missing is tested first, since either single check on its own would name only one of
    // the two values.
    if (noAccount && noPrice) {
        return QStringLiteral("Please enter your PayPal account and the price.");
    }
    if (noAccount) {
        return QStringLiteral("Please enter your PayPal account.");
    }
    if (noPrice) {
        return QStringLiteral("Please enter the price.");
    }
    return {};
}
