/*
 * Pins the integer UML codes to their Finnish display texts and to the four predicates that sort
 * object types into elements, diagrams, placed diagrams and relations. Codes are written as bare
 * numbers, so renumbering one in the header fails here. The first test looks texts up from a
 * table; the second sweeps a range and compares each predicate with its ranges spelled out.
 */
#include "uml/umlcodes.h"

#include <gtest/gtest.h>

#include <string>

namespace talmo {
namespace {

TEST(UmlCodes, Texts)
{
    struct Case {
        // A plain function pointer lets one table drive all three lookups, so they must keep this
        // same signature.
        const char* (*text)(int);
        int code;
        const char* expected;
    };
    // Codes just outside a range expect that function's own fallback text. 41 is valid as a
    // command source, yet unknown as an action.
    const Case cases[] = {
        {objectTypeText, 5, "<luokka>"},
        {objectTypeText, 6, "<metoodi>"},
        {objectTypeText, 7, "<atribuutti>"},
        {objectTypeText, 8, "<actor>"},
        {objectTypeText, 9, "<käyttötapaus>"},
        {objectTypeText, 10, "<luokkakaavio>"},
        {objectTypeText, 11, "<käyttötapauskaavio>"},
        {objectTypeText, 12, "<sekvenssikaavio>"},
        {objectTypeText, 13, "<paketti>"},
        {objectTypeText, 14, "<riippuvuus>"},
        {objectTypeText, 15, "<periytyvyys>"},
        {objectTypeText, 16, "<assosisaatio>"},
        {objectTypeText, 60, "<tilakaavio>"},
        {objectTypeText, 61, "<aktiviteettikaavio>"},
        {objectTypeText, 62, "<komponenttikaavio>"},
        {objectTypeText, 63, "<sijoittelukaavio>"},
        {objectTypeText, 64, "<tila>"},
        {objectTypeText, 65, "<aktiviteetti>"},
        {objectTypeText, 66, "<komponentti>"},
        {objectTypeText, 67, "<solmu>"},
        {objectTypeText, 68, "<huomautus>"},
        {objectTypeText, 69, "<siirtymä>"},
        {objectTypeText, 70, "<DEFINE ERROR>"},
        {objectTypeText, 3, "<DEFINE ERROR>"},
        {objectTypeText, -1, "<DEFINE ERROR>"},
        {commandSourceText, 37, "contextmenu komento"},
        {commandSourceText, 38, "puun komento"},
        {commandSourceText, 39, "hiiren komento"},
        {commandSourceText, 40, "näppäimistö komento"},
        {commandSourceText, 41, "työkalurivi komento"},
        {commandSourceText, 36, "ei tiedossa"},
        {actionText, 42, "sulje"},
        {actionText, 43, "minimoi"},
        {actionText, 44, "maximoi"},
        {actionText, 45, "zoom in"},
        {actionText, 46, "zoom out"},
        {actionText, 47, "piirrä viivat"},
        {actionText, 48, "piilota viivat"},
        {actionText, 49, "vilkuta"},
        {actionText, 50, "avaa alikaaviot"},
        {actionText, 51, "avaa alikaaviot (jo valmiiksi auki)"},
        {actionText, 52, "avaa alikaaviot (ei yhtään avattavaa)"},
        {actionText, 53, "näytä puussa"},
        {actionText, 54, "sulje kaikki alikaaviot"},
        {actionText, 41, "tuntematon toiminto"},
        {actionText, 55, "tuntematon toiminto"},
    };
    // Wrapping the result in std::string compares characters, not pointers; the lookup must
    // therefore return non-null even for unknown codes.
    for (const Case& c : cases)
        EXPECT_EQ(std::string(c.text(c.code)), c.expected) << c.code;
}

TEST(UmlCodes, Ranges)
{
    // The other diagrams' kinds start at 60, past the command (27-34), source (36-41) and
    // action (42-54) codes: diagrams 60 to 63, their elements 64 to 68, transitions 69.
    for (int type = -1; type <= 70; ++type) {
        // For 17 to 59, and for -1 and 70, all four predicates must be false.
        EXPECT_EQ(isElementType(type), (type >= 5 && type <= 9) || (type >= 64 && type <= 68)) << type;
        EXPECT_EQ(isDiagramType(type), (type >= 10 && type <= 13) || (type >= 60 && type <= 63)) << type;
        // Narrower than isDiagramType: 12 and 13 are diagrams there but not placed ones here.
        EXPECT_EQ(isPlacedDiagramType(type), type == 10 || type == 11 || (type >= 60 && type <= 63)) << type;
        // 69 stands apart from 14 to 16.
        EXPECT_EQ(isRelationType(type), (type >= 14 && type <= 16) || type == 69) << type;
    }
}

} // namespace
} // namespace talmo
