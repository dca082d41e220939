// -t and -l against Burmese as Myanmar's names are written today: words of
// the BGN/PCGN system's own text and tables, the regions, the states and
// the towns as the government writes them, and a small fixture for each
// rule that matters. The converter cuts a run of Myanmar letters into the
// words of ICU's list; the rows whose spelling keeps a space the list put
// within a line of letters say so.
#include <gtest/gtest.h>

#include "romanization/spelling_rows.h"

using namespace t2m;

namespace {

// The examples of the system's notes (1970): the vowel a where no sign is
// written, and အ at a word's start and within it; then a word for each
// consonant, each vowel and each final of its tables.
TEST(Systems, BurmeseAsTheSystemsOwnExamples)
{
    const Spelling rows[] = {
        {"my", "မဒမ အက ကလိ သာငယ် ပျစင်", "madama aga kali thange pyazin"},
        {"my", "အကာ အိုဘဲ့ အပ် မအူ", "aga obe at ma-u"},
        // The consonants: aspirates as the plain ones, ရ as y, သ as th, အ not written.
        {"my", "ကား ခွေး ဂါထာ ငါး စာ ဆား ဇာ ညီ တော ထီး ဒါး နား ပါး ဖား",
         "ka kwe gada nga sa sa za nyi taw ti da na pa pa"},
        {"my", "ဗိုလ် ဘီး မီး ယာ ရေ လ ဝါး သီး ဟင်း အေး", "bo bi mi ya ye la wa thi hin e"},
        // The vowels, with the tones left out; စျ is the old spelling of ဈ.
        {"my", "စာ ရေ နဲ သီ ကို ဆူ ကော် ဈေး စျေး", "sa ye ne thi ko su kaw ze ze"},
        {"my", "ငါ ငါ့ ငါး ပါ ပါး မြို့", "nga nga nga pa pa myo"},
        // The finals: et aik auk, in aing aung, it, i ...
        {"my", "ဆက် တိုက် ကျောက် ကင်း ဆိုင် တောင် စစ် ပြည်", "set taik kyauk kin saing taung sit pyi"},
        // ... at eik ok ut of t and of p ...
        {"my", "လတ် ဆိတ် ထုတ် လွတ် ကပ် အိပ် ရုပ် ကွပ်", "lat seik tok lut kat eik yok kut"},
        // ... an ein on un of n, m and ံ, and è.
        {"my", "ပန်း စိန် ကုန် ကျွန်း လမ်း အိမ် ကွမ်း သံ ပုံ ငယ်", "pan sein kon kyun lan ein kun than pon nge"},
        // The medials: y, w, an h before the consonant; ch and sh.
        {"my", "မြေ မျက်နှာ မွေး မှန် လှ နှင်း ညှပ် ရှင် လျှော် ချစ် ကြက် ပြော",
         "mye myethna mwe hman hla hnin hnyat shin shaw chit kyet pyaw"},
    };
    expect_spellings(rows);
}

// The regions and the states, the capital and the capitals of the regions
// and the states, as the government writes them; the word for state or
// region after a name, which ICU's list keeps on it, gets a space before it.
TEST(Systems, BurmeseRegionsAndStatesAsTheyAreOfficiallyWritten)
{
    const Spelling rows[] = {
        {"my", "ကချင် ကယား ကရင် ချင်း မွန် ရခိုင် ရှမ်း", "Kachin Kayah Kayin Chin Mon Rakhine Shan"},
        {"my", "စစ်ကိုင်း တနင်္သာရီ ပဲခူး မကွေး မန္တလေး ရန်ကုန် ဧရာဝတီ", "Sagaing Tanintharyi Bago Magway Mandalay Yangon Ayeyarwady"},
        {"my", "နေပြည်တော် မြန်မာ", "Nay Pyi Taw Myanmar"},
        {"my", "ရှမ်းပြည်နယ် ကချင်ပြည်နယ် ရန်ကုန်တိုင်းဒေသကြီး မန္တလေးတိုင်း",
         "Shan pyine Kachin pyine Yangon taingdethagyi Mandalay taing"},
        {"my", "မြစ်ကြီးနား လွိုင်ကော် ဘားအံ ဟားခါး မော်လမြိုင် စစ်တွေ တောင်ကြီး",
         "Myitkyina Loikaw Hpa-An Hakha Mawlamyine Sittwe Taunggyi"},
        {"my", "မုံရွာ ထားဝယ် ပုသိမ်", "Monywa Dawei Pathein"},
    };
    expect_spellings(rows);
}

// Towns, rivers, lakes and pagodas as the government and their readers
// write them; a name that is also a common word is one only before မြို့
// (town); people known by name, a word for each syllable.
TEST(Systems, BurmeseTownsRiversAndPagodasAsTheyAreOfficiallyWritten)
{
    const Spelling rows[] = {
        {"my", "ပြင်ဦးလွင် ပုဂံ ညောင်ဦး မိတ္ထီလာ ပခုက္ကူ လားရှိုး ကျိုင်းတုံ တာချီလိတ်",
         "Pyin Oo Lwin Bagan Nyaung-U Meiktila Pakokku Lashio Kyaingtong Tachileik"},
        {"my", "ကော့သောင်း မြိတ် ကျောက်ဖြူ သံတွဲ မြောက်ဦး ဟင်္သာတ မအူပင်",
         "Kawthaung Myeik Kyaukpyu Thandwe Mrauk-U Hinthada Maubin"},
        {"my", "ဝိုင်းမော် မိုးကောင်း ဗန်းမော် ပူတာအို မိုးညှင်း", "Waingmaw Mogaung Bhamo Putao Mohnyin"},
        {"my", "ရွှေတိဂုံ ဆူးလေ ကျိုက်ထီးရိုး ချင်းတွင်း သံလွင် အင်းလေး", "Shwedagon Sule Kyaiktiyo Chindwin Thanlwin Inle"},
        // The list cuts မြို့ (town) and ဘုရား (pagoda) off the names.
        {"my", "ရန်ကုန်မြို့ ရွှေတိဂုံဘုရား", "Yangon myo Shwedagon paya"},
        // ပြည် is also country, ကလေး child.
        {"my", "ပြည်မြို့ ကလေးမြို့ ပြည် ကလေး", "Pyay myo Kalay myo pyi kale"},
        {"my", "ဒေါ်အောင်ဆန်းစုကြည် ဦးသန့်", "Daw Aung San Suu Kyi U Thant"},
    };
    expect_spellings(rows);
}

// Lines of several words without a space between them, as Burmese is
// written: the words as ICU's list cuts them, a name in one piece.
TEST(Systems, BurmesePhrasesOfSeveralWordsWithoutSpaces)
{
    const Spelling rows[] = {
        {"my", "ရန်ကုန်မြို့သည်မြန်မာနိုင်ငံ၏အကြီးဆုံးမြို့ဖြစ်သည်။", "Yangon myo thi Myanmar naingngan e agyi son myo pyitthi."},
        {"my", "နေပြည်တော်သည်မြန်မာနိုင်ငံ၏မြို့တော်ဖြစ်သည်။", "Nay Pyi Taw thi Myanmar naingngan e myodaw pyitthi."},
        {"my", "မြန်မာနိုင်ငံ ပြည်ထောင်စုသမ္မတမြန်မာနိုင်ငံတော်", "Myanmar naingngan pyidaungzu thanmada Myanmar naingngandaw"},
        {"my", "မင်္ဂလာပါ", "mingalaba"},
    };
    expect_spellings(rows);
}

// A small fixture for each rule, in common words.
TEST(Systems, BurmeseVoicingWithinAWord)
{
    const Spelling rows[] = {
        // k s t p ky ch after a vowel, n or ng are g z d b gy; not after a stop.
        {"my", "ရေကြီး ကျောင်းသား ဆေးရုံ မုန့်ဟင်းခါး ရေတံခွန် လက်ဖက် စာအုပ်", "yegyi kyaungtha seyon monhinga yedangun letpet sa-ok"},
        {"my", "ဆရာ ပုဆိုး ဆေးဆိုင် ရုပ်ရှင် လက်ဖက်ရည် စစ်ဆေး", "saya puzo sezaing yokshin letpetyi sitse"},
        {"my", "တံခါး လမ်းခွဲ ပန်းပွင့် ဝမ်းသာ ဗိုလ်ချုပ်", "tanga langwe panbwin wantha bogyok"},
    };
    expect_spellings(rows);
}

TEST(Systems, BurmeseStacksIndependentVowelsAndSigns)
{
    const Spelling rows[] = {
        // The upper consonant of a stack, and kinzi, close the syllable before; ဿ is tth.
        {"my", "ကမ္ဘာ သတ္တဝါ ဗုဒ္ဓ မင်္ဂလာ ပစ္စည်း တက္ကသိုလ် ပြဿနာ", "kanba thattawa bokda mingala pitsi tetkatho pyatthana"},
        {"my", "ဝိဇ္ဇာ ကိစ္စ ပုဂ္ဂိုလ် ဓမ္မ သင်္ချိုင်း", "weikza keiksa pokgo danma thingyaing"},
        // Independent vowels as the vowels; within a word after a hyphen, as အ is.
        {"my", "ဥပဒေ ဩဂုတ် ဣန္ဒြေ ဤ ဥယျာဉ် စာအိတ် လိုအပ်", "ubade awgok eindye i uyin sa-eik lo-at"},
        // The digits, ၊ and ။; ၀ typed for ဝ among letters. The list has ခုနှစ် (year)
        // and ၀င်းဒိုး (window) as two words each.
        {"my", "၁၉၄၈ ခုနှစ်၊ ဇန်နဝါရီ ၄ ရက်။", "1948 ku hnit, zannawayi 4 yet."},
        {"my", "၀င်းဒိုး ၁၀", "win do 10"},
        // ICU's list cuts these within a syllable (ကွို င်); the syllable is read whole.
        {"my", "ကွိုင် လွိုင်ကော်", "kwaing Loikaw"},
    };
    expect_spellings(rows);
}

}  // namespace
