// The flight-plan reader's odd cases, each with what it gives; the guide
// describes the same.
#include "flight_plan.h"
#include "plan_line_rule.h"
#include "plan_selection.h"

#include <gtest/gtest.h>

#include <array>
#include <set>

namespace {

// One leg of six fields, with its leading comma, so appending k of them to the five head fields
// gives k legs; its arrival is fixed with @ and carries seconds.
constexpr const char* kLeg = ",1/06:00,@1/07:10:00,350,F,4711,EDDF";

// A line and what reading it must give.
struct ReadCase {
    const char* line;
    const char* why;  // empty: a plan; else a text the reason holds
};

// All lines are read into one FlightPlan. An empty expected text means the line is a plan;
// otherwise the returned reason must contain c.why as a substring, so a case may check just the
// start of a message.
TEST(ReadFlightPlan, ReadsEachOddCaseAsTheGuideSays)
{
    // The five head fields (first field, registration, display percentage, repeat period, flight
    // type), then one leg.
    const std::string plan = std::string("AC#1,D-ABCD,25%,WEEK,IFR") + kLeg;
    // A line's first blank far into it, where the reader has taken many
    // fields already.
    const std::string lateBlank =
        std::string("AC#1,D-ABCD,25%,WEEK,IFR") + kLeg + kLeg + kLeg + ",1/08:00,1/09:00,350,F,1,\tEDDF ";
    // lateBlank holds four legs, so the leg appended here is leg 5; its level has a blank inside
    // it, which the rule allowing blanks around fields does not cover.
    const std::string lateBadLevel = lateBlank + ",1/10:00,1/11:00, 3 50,F,1,EDDF";
    // Its only blank in the last bytes, compared apart from the blocks before.
    const std::string trailingBlank = plan + " ";
    // Among the cases, 1HR and 12HR pass while 5HR fails, and 0% and 100% pass while 101% and a
    // number without % fail. A WEEK period needs day-prefixed times, 24HR refuses them, and a
    // trailing comma starts a leg 2 whose departure time is empty.
    const ReadCase cases[] = {
        {plan.c_str(), ""},
        {lateBlank.c_str(), ""},
        {lateBadLevel.c_str(), "leg 5: the flight level \"3 50\""},
        {trailingBlank.c_str(), ""},
        {"ac#1,D-ABCD,25%,week,ifr,1/06:00,1/07:10,350,f,4711,eddf", ""},               // any letter case
        {"AC#1 , D-ABCD , 25% , WEEK , IFR , 1/06:00 , TNG , 15 , R , 1 , EDDF ", ""},  // blanks around fields
        {"AC#1,D-ABCD,25%,24Hr,VFR,06:00:00,07:00:00,35,R,1,EDDF", ""},                 // real files write 24Hr
        {"AC#1,D-ABCD,25%,1HR,VFR,00:10,00:40,15,F,1,EDDF", ""},
        {"AC#1,D-ABCD,25%,12HR,VFR,00:10,00:40,15,F,1,EDDF", ""},
        {"AC#1,D-ABCD,100%,WEEK,IFR,6/23:59:59,@0/00:30,350,F,AB12,K1N7", ""},  // flight numbers need no digits
        {"AC#1,D-ABCD,0%,WEEK,IFR,0/00:00,0/00:00,0,F,1,EDD", ""},
        {"AC#1,D-ABCD,25%,5HR,VFR,00:10,00:40,15,F,1,EDDF", "the repeat period \"5HR\""},  // no divisor of the day
        {"AC#1,D-ABCD,25%,01Hr,VFR,00:10,00:40,15,F,1,EDDF", "the repeat period \"01Hr\""},
        {"AC#1,D-ABCD,25%,2WK,IFR,1/1/06:00,1/1/07:00,350,F,1,EDDF", "the repeat period \"2WK\""},
        {"AC#1,D-ABCD,25%,DAY,IFR,06:00,07:00,350,F,1,EDDF", "the repeat period \"DAY\""},
        {"AC1,D-ABCD,25%,WEEK,IFR,1/06:00,1/07:00,350,F,1,EDDF", "the first field \"AC1\""},
        {"AC#,D-ABCD,25%,WEEK,IFR,1/06:00,1/07:00,350,F,1,EDDF", "the first field"},
        {"AC#1,,25%,WEEK,IFR,1/06:00,1/07:00,350,F,1,EDDF", "the registration is empty"},
        {"AC#1,D-ABCD,25,WEEK,IFR,1/06:00,1/07:00,350,F,1,EDDF", "the display percentage \"25\""},
        {"AC#1,D-ABCD,101%,WEEK,IFR,1/06:00,1/07:00,350,F,1,EDDF", "the display percentage \"101%\""},
        {"AC#1,D-ABCD,25%,WEEK,IFX,1/06:00,1/07:00,350,F,1,EDDF", "the flight type \"IFX\""},
        {"AC#1,D-ABCD,25%,WEEK,IFR", "it has no legs"},
        {"AC#1,D-ABCD,25%", "it has 3 fields"},
        {"AC#1,D-ABCD,25%,WEEK,IFR,1/06:00,1/07:00,350,F,1", "leg 1 has 5 of its 6 fields"},
        {"AC#1,D-ABCD,25%,WEEK,IFR,1/06:00,1/07:00,350,F,1,EDDF,",
            "leg 2: the departure time \"\""},  // a trailing comma
        {"AC#1,D-ABCD,25%,WEEK,IFR,1/24:00,1/07:00,350,F,1,EDDF", "leg 1: the departure time \"1/24:00\""},
        {"AC#1,D-ABCD,25%,WEEK,IFR,1/06:60,1/07:00,350,F,1,EDDF", "leg 1: the departure time"},
        {"AC#1,D-ABCD,25%,WEEK,IFR,7/06:00,1/07:00,350,F,1,EDDF", "leg 1: the departure time \"7/06:00\""},
        {"AC#1,D-ABCD,25%,WEEK,IFR,06:00,07:00,350,F,1,EDDF",
            "leg 1: the departure time \"06:00\""},  // a week has days
        {"AC#1,D-ABCD,25%,24HR,IFR,1/06:00,1/07:00,350,F,1,EDDF", "leg 1: the departure time \"1/06:00\""},
        {"AC#1,D-ABCD,25%,WEEK,IFR,1/6:5,1/07:00,350,F,1,EDDF", "leg 1: the departure time"},
        {"AC#1,D-ABCD,25%,WEEK,IFR,1/06:00,@@1/07:00,350,F,1,EDDF", "leg 1: the arrival time"},
        {"AC#1,D-ABCD,25%,WEEK,IFR,1/06:00,1/07:00,FL350,F,1,EDDF", "leg 1: the flight level \"FL350\""},
        {"AC#1,D-ABCD,25%,WEEK,IFR,1/06:00,1/07:00,350,X,1,EDDF", "leg 1: \"X\" is neither F nor R"},
        {"AC#1,D-ABCD,25%,WEEK,IFR,1/06:00,1/07:00,350,F,,EDDF", "leg 1: the flight number is empty"},
        {"AC#1,D-ABCD,25%,WEEK,IFR,1/06:00,1/07:00,350,F,1,ED", "leg 1: the destination \"ED\""},
        {"AC#1,D-ABCD,25%,WEEK,IFR,1/06:00,1/07:00,350,F,1,ED-DF", "leg 1: the destination \"ED-DF\""},
        {"AC#1,D-ABCD,25%,WEEK,IFR,1/06:00,1/07:00,350,F,1,EDDF,1/08:00,1/"
         "09:00,350,F,2,EDD?",
            "leg 2: the destination"},
        {"EDDF", "the first field \"EDDF\""},
        {"AC#1,D-ABCD", "it has 2 fields; a plan has 5 before its legs"},
    };
    // Reused for every case; only the returned reason is checked, not what a failed read leaves in
    // the plan.
    FlightPlan read;
    for (const ReadCase& c : cases) {
        const std::string why = ReadFlightPlan(c.line, read);
        // An empty why marks a line that must read without a reason.
        if (*c.why == '\0')
            EXPECT_EQ(why, "") << c.line;
        else
            EXPECT_NE(why.find(c.why), std::string::npos) << c.line << "\n gives: " << why;
    }
}

// Reads a two-leg VFR plan and checks what each field becomes.
TEST(ReadFlightPlan, GivesTheFieldsOfEveryLeg)
{
    FlightPlan plan;
    // Leg 2's arrival is TNG, a touch-and-go, which makes its flight number EGLL and its
    // destination LOWW.
    ASSERT_EQ(ReadFlightPlan("AC#7,D-EDDF,25%,WEEK,VFR,1/06:00,@1/07:10:30,350,F,4711,EDDF,"
                             "1/08:00,TNG,15,R,EGLL,LOWW",
                  plan),
        "");
    EXPECT_EQ(plan.registration, "D-EDDF");
    EXPECT_EQ(plan.percentage, 25);
    EXPECT_EQ(plan.period, SECONDS_PER_WEEK);
    EXPECT_FALSE(plan.ifr);
    ASSERT_EQ(plan.legs.size(), 2u);
    // Times in a WEEK plan count from day 0, so 1/06:00 is one day and six hours.
    EXPECT_EQ(plan.legs[0].departure, SECONDS_PER_DAY + 6 * SECONDS_PER_HOUR);
    // @1/07:10:30 gives one day, 7 hours, 10 minutes and 30 seconds, and the @ sets fixedArrival.
    EXPECT_EQ(plan.legs[0].arrival, SECONDS_PER_DAY + 7 * SECONDS_PER_HOUR + 10 * 60 + 30);
    EXPECT_TRUE(plan.legs[0].fixedArrival);
    EXPECT_TRUE(plan.legs[1].touchAndGo);
    EXPECT_EQ(plan.legs[1].flightNumber, "EGLL");
    // Leg 1 departs from the last leg's destination.
    EXPECT_EQ(plan.Origin(0), "LOWW");
    // Every other leg departs from the previous leg's destination.
    EXPECT_EQ(plan.Origin(1), "EDDF");
}

// A line counts as comment or blank when it is empty, holds only blanks and tabs, or has // right
// after them; a space between the slashes or any other character before them makes it a line to
// read.
TEST(CommentOrBlankLine, IsSlashesAfterAnyBlanksOrNothing)
{
    for (const char* line : {"//", "// header", "   //AC#1,D-ABCD", "\t// x", "", "   ", "\t"})
        EXPECT_TRUE(IsCommentOrBlankLine(line)) << '"' << line << '"';
    for (const char* line : {"/ /", "x//", "AC#1,D-ABCD,25%,WEEK,IFR", " / /"})
        EXPECT_FALSE(IsCommentOrBlankLine(line)) << '"' << line << '"';
}

// A line that reads cleanly and what CheckPlan must find in it.
struct CheckCase {
    const char* line;
    const char* found;  // empty: nothing; else a text the first finding holds
};

// CheckPlan looks at a plan already read and lists its findings. In the failing 1HR case, leg 2
// departs at 00:05, after leg 1's arrival at 00:20 and so in the next hour, then arrives at 00:15,
// past leg 1's start at 00:10; the finding therefore names leg 2's arrival.
TEST(CheckPlan, FindsTimesThatGoRoundThePeriodMoreThanOnce)
{
    // The failing 24HR case needs no round at all: leg 2 departs at 07:00, before leg 1 lands at
    // 08:00.
    const CheckCase cases[] = {
        {"AC#1,R,5%,WEEK,IFR,1/06:00,1/08:00,350,F,1,EDDF,1/09:00,1/"
         "11:00,350,F,2,LOWW",
            ""},
        // Starting late in the week and going on at its start is one round.
        {"AC#1,R,5%,WEEK,IFR,6/22:00,@0/01:00,350,F,1,EDDF,0/02:00,0/"
         "05:00,350,F,2,LOWW",
            ""},
        // The shipped example's day that stays while the clock passes midnight:
        // the aircraft waits a week, but the plan still goes round once.
        {"AC#40,D-AGPV,10%,WEEK,IFR,4/18:30:00,@4/21:30:00,60,R,6024,ESSA,4/"
         "22:30:00,@4/23:30:00,60,F,4099,EHAM,"
         "4/00:30:00,@4/03:30:00,60,R,8704,EDDH,4/04:30:00,@4/"
         "06:30:00,60,R,4817,EPWA",
            ""},
        {"AC#1,R,5%,24HR,IFR,06:00,08:00,350,F,1,EDDF,07:00,09:00,350,F,2,LOWW",
            "leg 2: its departure time runs backwards"},
        {"AC#1,R,5%,WEEK,IFR,1/06:00,1/08:00,350,F,1,EDDF,1/09:00,1/"
         "07:00,350,F,2,LOWW",
            "leg 2: its arrival time"},
        {"AC#1,R,5%,1HR,VFR,00:10,00:20,15,F,1,EDDF,00:30,TNG,15,F,2,EDDF,00:40,"
         "00:50,15,F,3,LOWW",
            ""},
        {"AC#1,R,5%,1HR,VFR,00:10,00:20,15,F,1,EDDF,00:05,00:15,15,F,2,LOWW", "leg 2: its arrival"},
    };
    FlightPlan plan;
    for (const CheckCase& c : cases) {
        // Every line must read cleanly, so the findings come only from the separate check.
        ASSERT_EQ(ReadFlightPlan(c.line, plan), "") << c.line;
        const std::vector<std::string> found = CheckPlan(plan);
        if (*c.found == '\0')
            EXPECT_TRUE(found.empty()) << c.line << "\n finds: " << found.front();
        else
            EXPECT_TRUE(!found.empty() && found.front().find(c.found) != std::string::npos) << c.line;
    }
}

// Reading accepts any number of legs; the limit comes only from CheckPlan.
TEST(CheckPlan, FindsMoreLegsThanTheCompilersTake)
{
    FlightPlan plan;
    std::string line = "AC#1,R,5%,WEEK,IFR";
    // MAX_LEGS legs, each at 0/00:00, must give no finding.
    for (std::size_t leg = 0; leg < MAX_LEGS; ++leg)
        line += ",0/00:00,0/00:00,350,F,1,EDDF";
    ASSERT_EQ(ReadFlightPlan(line, plan), "");
    EXPECT_TRUE(CheckPlan(plan).empty());
    // One leg more gives the first finding, and its expected text ties MAX_LEGS to 200.
    line += ",0/00:00,0/00:00,350,F,1,EDDF";
    ASSERT_EQ(ReadFlightPlan(line, plan), "");
    ASSERT_FALSE(CheckPlan(plan).empty());
    EXPECT_EQ(CheckPlan(plan).front(), "it has 201 legs; the traffic compilers take at most 200");
}

// Builds a PlanSelection from a highest display percentage, a flight type ("#" by default),
// airport patterns for at, and thin rules that pair a pattern with a percentage. Each pattern is
// parsed into a freshly added element, and a pattern that fails to parse fails the test.
PlanSelection Selection(std::int32_t percentage, std::vector<const char*> at,
    std::vector<std::pair<const char*, int>> thin, const char* type = "#")
{
    PlanSelection selection;
    selection.maxPercentage = percentage;
    selection.flightType = type;
    for (const char* code : at)
        EXPECT_EQ(ReadAirportPattern(code, selection.at.emplace_back()), "") << code;
    for (const auto& [code, limit] : thin) {
        EXPECT_EQ(ReadAirportPattern(code, selection.thin.emplace_back().airport), "") << code;
        selection.thin.back().percentage = limit;
    }
    return selection;
}

// The plan is 40% IFR, and its legs touch LOWW and EGLL. The cases show that maxPercentage is an
// upper bound that 40 meets, and that any at pattern a leg touches keeps the plan whatever its
// letter case. LOWW* also matches LOWW, and a thin rule for a touched airport drops the plan when
// its limit is under 40 but keeps it at exactly 40.
TEST(SelectPlan, TestsTheFieldsAndTheAirportsOfEveryLeg)
{
    struct Case {
        const char* line;
        PlanSelection selection;
        bool kept;
    };
    // Leg 1 departs from LOWW, the last leg's destination; EDDF is in the
    // registration and a flight number only.
    const char* const line = "AC#1,D-EDDF,40%,WEEK,IFR,1/06:00,1/"
                             "07:00,350,F,EDDF,EGLL,1/08:00,1/09:00,350,F,2,LOWW";
    // The last case combines percentage, at, thin and type, and the plan meets all of them.
    const Case cases[] = {
        {line, Selection(100, {}, {}), true},
        {line, Selection(39, {}, {}), false},
        {line, Selection(40, {}, {}, "IFR"), true},
        {line, Selection(100, {}, {}, "VFR"), false},
        {line, Selection(100, {"EDDF"}, {}), false},
        {line, Selection(100, {"ED*"}, {}), false},
        {line, Selection(100, {"EDDF", "egll"}, {}), true},
        {line, Selection(100, {"LOWW"}, {}), true},
        {line, Selection(100, {"LO*"}, {}), true},
        {line, Selection(100, {"LOWW*"}, {}), true},
        {line, Selection(100, {}, {{"EDDF", 10}}), true},
        {line, Selection(100, {}, {{"EGLL", 39}}), false},
        {line, Selection(100, {}, {{"EGLL", 40}}), true},
        {line, Selection(100, {}, {{"EG*", 10}, {"LOWW", 50}}), false},
        {line, Selection(30, {}, {{"LOWW", 50}}), false},
        {line, Selection(100, {"LOWW"}, {{"LOWW", 50}}, "IFR"), true},
    };
    FlightPlan plan;
    for (const Case& c : cases) {
        ASSERT_EQ(ReadFlightPlan(c.line, plan), "");
        // &c - cases is the case's index in the array.
        EXPECT_EQ(SelectPlan(plan, c.selection), c.kept) << "case " << (&c - cases);
    }
}

// Each text must give a reason: empty, a bare or doubled *, a * not at the end, a hyphen, a comma,
// a leading blank, or six characters.
TEST(ReadAirportPattern, RefusesWhatIsNoCodeOrPrefix)
{
    AirportPattern pattern;
    // A code of one or two characters matches no airport: a prefix without its "*".
    for (const char* text : {"", "*", "ED**", "E*D", "ED-F", "EDDF,", "ABCDEF", " EDDF", "ED", "E"})
        EXPECT_NE(ReadAirportPattern(text, pattern), "") << '"' << text << '"';
}

TEST(PlanNameParts, TellSettingsApartAndStayAValidName)
{
    // Every selection must give a parts list that no other one gives; with the hyphen before the
    // percentage, as in "thin-ED+-30", EDD1 at 5 and EDD at 15 stay different even though their
    // digits run alike.
    const std::vector<PlanSelection> selections = {
        Selection(100, {}, {{"EDDF", 30}}),
        Selection(100, {}, {{"EDDF", 3}}),
        Selection(100, {}, {{"ED*", 30}}),
        Selection(100, {"EDDF"}, {}),
        Selection(100, {"ED*"}, {}),
        Selection(100, {"EDDF"}, {}, "IFR"),
        Selection(100, {"EDDF", "EDDM"}, {}),
        Selection(100, {}, {{"EDDF", 30}, {"EGLL", 10}}),
        // A code may end in a digit: its percentage stays apart.
        Selection(100, {}, {{"EDD1", 5}}),
        Selection(100, {}, {{"EDD", 15}}),
    };
    std::set<std::vector<std::string>> seen;
    for (const PlanSelection& selection : selections)
        EXPECT_TRUE(seen.insert(PlanNameParts(selection)).second) << "case " << (&selection - selections.data());
    // A prefix pattern's * is written as +, since * cannot stand in a file name, and the thin part
    // ends in the limit, 30.
    EXPECT_EQ(PlanNameParts(selections[2]), std::vector<std::string>{"thin-ED+-30"});
    // The flight type comes before the at part.
    EXPECT_EQ(PlanNameParts(selections[5]), (std::vector<std::string> {"IFR", "at-EDDF"}));

    // However long the list, the name stays short, and other lists give others.
    std::vector<const char*> many;
    std::vector<std::string> codes;
    // 400 codes, K100 to K499.
    for (int i = 0; i < 400; ++i)
        codes.push_back(std::string("K").append(std::to_string(100 + i)));
    for (const std::string& code : codes)
        many.push_back(code.c_str());
    // However many codes there are, the result is one part of at most 80 characters, free of the
    // characters that Windows file names refuse.
    const std::vector<std::string> parts = PlanNameParts(Selection(100, many, {}));
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_LE(parts.front().size(), 80u);
    EXPECT_EQ(parts.front().find_first_of("*?:\"<>|/\\"), std::string::npos);
    many.pop_back();
    // Dropping the last code changes the part, so the shortened name still tells the two lists
    // apart.
    EXPECT_NE(PlanNameParts(Selection(100, many, {})), parts);
}

// No result of the plan options takes the name of another one, or of a
// result of the window's rule, also where letter case does not count.
TEST(PlanResultName, NeverMeetsAnotherResultsName)
{
    // Collects names from the window's rule (MakeOutputFileName) and from the plan options
    // (PlanResultName), each for both DroppedLines values. The airport texts AT-E, IFR_ and COMM
    // look like pieces of the plan names.
    std::vector<std::string> names;
    for (const DroppedLines dropped : {DroppedLines::Left, DroppedLines::CommentedOut}) {
        for (const auto& [percentage, airport, type] : std::vector<std::array<const char*, 3>>{
                 {"100", "#", "#"}, {"30", "#", "IFR"}, {"30", "AT-E", "#"}, {"30", "PLAN", "IFR"},
                 {"30", "IFR_", "#"}, {"30", "COMM", "#"}, {"30", "A_", "VFR"}})
            names.push_back(MakeOutputFileName("m.txt", MakeReduceParameters(percentage, airport, type), dropped));
        for (const auto& [percentage, selection] : std::vector<std::pair<const char*, PlanSelection>>{
                 {"100", Selection(100, {}, {})},
                 {"30", Selection(30, {}, {}, "IFR")},
                 {"30", Selection(30, {"E*"}, {})},
                 {"30", Selection(30, {"EDD"}, {})},
                 {"100", Selection(100, {}, {{"EDD1", 5}})},
                 {"100", Selection(100, {}, {{"EDD", 15}})},
                 {"100", Selection(100, {"EDDF"}, {{"EDDF", 15}})}})
            names.push_back(PlanResultName("m.txt", percentage, selection, dropped));
    }
    std::set<std::string> seen;
    for (std::string name : names) {
        // Lowercases each name so that two names that differ only in letter case count as one;
        // std::tolower needs the unsigned char cast for bytes above 127.
        for (char& c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // insert fails on a name already seen, which fails the expectation.
        EXPECT_TRUE(seen.insert(name).second) << name << " is named twice";
    }
}

}  // namespace
