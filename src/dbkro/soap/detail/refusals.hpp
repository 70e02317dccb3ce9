#pragma once

// Every text with which the gate refuses a response, in one place: the tests compare with them too. They are
// Latin-1 bytes, written as escapes.

namespace dbkro::detail::refusal {

/// A document type declaration, which the runtime would read by rules of its own.
inline constexpr char documentType[] =
    "r\351ponse refus\351e : elle porte une d\351claration de type de document";
/// A processing instruction that XML or the client does not read.
inline constexpr char instruction[] =
    "r\351ponse refus\351e : elle porte une instruction de traitement que XML ou le client ne lit pas";
/// More work on attribute names than the response's length allows: too many, or too long.
inline constexpr char attributeNames[] =
    "r\351ponse refus\351e : ses noms d'attributs diff\351rents sont plus "
    "nombreux ou plus longs que sa taille ne permet";
/// A name longer than the runtime keeps, with the most that it may have.
inline constexpr char longName[] = "r\351ponse refus\351e : un de ses noms d\351passe %zu octets";
/// A response in an encoding that the runtime reads as bytes, with its name.
inline constexpr char utf16[] = "r\351ponse refus\351e : elle est \351crite en %s, que le client ne lit pas";
/// Heads before the envelope longer than the client reads, with the most that they may have.
inline constexpr char headTooLong[] = "r\351ponse refus\351e : son en-t\352te d\351passe %zu octets";
/// Anything but blanks after the envelope's element, where the head announced no attachment.
inline constexpr char afterEnvelope[] =
    "r\351ponse refus\351e : elle porte autre chose que des blancs apr\350s l'\351l\351ment de l'enveloppe";
/// A chunked body whose framing is none: a chunk's size that is no hexadecimal number of at most 16 digits,
/// or other bytes than a line end between a chunk and the next size.
inline constexpr char framing[] =
    "r\351ponse refus\351e : son corps en morceaux (chunked) est mal d\351coup\351";
/// Copies by reference that wait for one another in a cycle.
inline constexpr char copyCycle[] = "r\351ponse refus\351e : ses r\351f\351rences copient des valeurs qui "
                                    "s'attendent l'une l'autre en cercle";
/// More work on namespace declarations than its length allows.
inline constexpr char namespaces[] =
    "r\351ponse refus\351e : elle d\351clare plus d'espaces de noms que sa taille ne permet";
/// An envelope split over DIME records.
inline constexpr char dimeRecords[] =
    "r\351ponse refus\351e : son enveloppe vient en plusieurs enregistrements DIME";
/// More objects than its length allows.
inline constexpr char objects[] = "r\351ponse refus\351e : elle fait plus d'objets que sa taille ne permet";
/// Not well-formed XML, with the reason (one of `why`).
inline constexpr char malformed[] = "r\351ponse refus\351e : elle n'est pas du XML bien form\351 : %s";
/// References that copy more than its length allows.
inline constexpr char copies[] =
    "r\351ponse refus\351e : ses r\351f\351rences copient plus que sa taille ne permet";
/// A body in a coding that the client does not read, with the field and its value.
inline constexpr char coding[] =
    "r\351ponse refus\351e : son corps est cod\351 (%s: %s), ce que le client ne lit pas";
/// A length that is no number, with the field and its value.
inline constexpr char lengthField[] = "r\351ponse refus\351e : son en-t\352te HTTP annonce une longueur qui "
                                      "n'est pas un nombre d'octets (%s: %s)";
/// A line of the HTTP head beyond the runtime's buffer.
inline constexpr char headLine[] =
    "r\351ponse refus\351e : une ligne de son en-t\352te HTTP est trop longue, ou ne finit pas";
/// A head that does not begin with a status line, with the line.
inline constexpr char statusLine[] =
    "r\351ponse refus\351e : son en-t\352te HTTP ne commence pas par une ligne d'\351tat (\"%s\")";
/// A success without a body, with its status.
inline constexpr char noBody[] = "r\351ponse refus\351e : elle n'a pas de corps (HTTP %d)";
/// An announced type that is no qualified name.
inline constexpr char announcedType[] = "r\351ponse refus\351e : un de ses \351l\351ments annonce le type "
                                        "\"%s\", qui n'est pas un nom qualifi\351";

/// Why a response is not well-formed XML, which `malformed` follows with.
namespace why {
inline constexpr char repeatedAttribute[] = "un attribut y vient deux fois dans un \351l\351ment";
inline constexpr char forbiddenCharacter[] = "un caract\350re que XML ne permet pas";
inline constexpr char textOutside[] = "du texte hors de l'\351l\351ment de l'enveloppe";
inline constexpr char unmatchedEndTag[] = "une balise de fin qui ne ferme pas l'\351l\351ment ouvert";
inline constexpr char misplacedDeclaration[] = "une d\351claration que XML ne permet pas l\340";
inline constexpr char badXmlDeclaration[] = "une d\351claration XML mal form\351e";
inline constexpr char bareAmpersand[] = "un '&' qui n'ouvre aucune r\351f\351rence";
inline constexpr char unknownEntity[] = "une r\351f\351rence \340 une entit\351 qui n'existe pas";
inline constexpr char longCharacterReference[] = "une r\351f\351rence de caract\350re trop longue";
inline constexpr char badCharacterReference[] = "une r\351f\351rence de caract\350re mal form\351e";
inline constexpr char forbiddenReference[] = "une r\351f\351rence \340 un caract\350re que XML ne permet pas";
inline constexpr char cutShort[] = "elle s'arr\352te avant la fin de son enveloppe";
inline constexpr char badName[] = "un nom qui n'est pas un nom XML";
inline constexpr char unspacedAttributes[] = "des attributs sans blanc entre eux";
inline constexpr char attributeWithoutValue[] = "un attribut sans valeur";
inline constexpr char unquotedValue[] = "une valeur d'attribut sans guillemets";
inline constexpr char lessInValue[] = "un '<' dans la valeur d'un attribut";
inline constexpr char badEmptyTag[] = "un '/' qui ne ferme pas la balise";
inline constexpr char sectionEndInText[] = "\"]]>\" dans un texte";
inline constexpr char doubleDashInComment[] = "\"--\" dans un commentaire";
} // namespace why

} // namespace dbkro::detail::refusal
