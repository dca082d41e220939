// -t against Khmer as its readers write it today: the words of the UN
// system's tables of 1972 (BGN/PCGN's of the same year), Cambodia's
// provinces and well-known places in their conventional spellings, and
// sentences written as Khmer writes them, with no space between the words,
// which the converter cuts by ICU's Khmer word list.
#include <gtest/gtest.h>

#include "romanization/spelling_rows.h"

using namespace t2m;

namespace {

// Words for the rows of the system's tables: each series' inherent vowel
// and vowel signs, the clusters, the finals and the signs over them, the
// vowels that are letters; common words, in small letters (Kampuchea, the
// country, is a name).
TEST(Systems, KhmerAsTheUnSystemOf1972WritesItsWords)
{
    const Spelling rows[] = {
        // The inherent vowel after a consonant of each series, and a final consonant after it.
        {"km", "ក គោ ខ ឃ កង គង បង ពង ធនធាន", "ka kou kha kho kang kong bang pong thonthean"},
        // The vowel signs after the first series and after the second.
        {"km", "កា គា ភាសា កិ គិ កី គី ស្រី ពីរ", "ka kea pheasa ke ki kei ki srei pir"},
        {"km", "កុ គុ កូ គូ តូច ភូមិ កួ ជួរ", "ko ku ko ku toch phumi kuo chuor"},
        {"km", "កើ គើ ឡើង កឿ គឿ កៀ គៀ រៀន", "kaeu keu laeung keua keua kie kie rien"},
        {"km", "កេ គេ កែ គែ កៃ គៃ ថ្ងៃ ព្រៃ", "ke ke ke ke kai key thngai prey"},
        {"km", "កោ គោ កៅ គៅ នៅ ម៉ោង", "kao kou kau kou nou maong"},
        {"km", "ទឹក ខឹង ឈឺ ស្ទឹង ស្គាល់", "toek khoeng chhoe stoeng skeal"},
        // A cluster takes the series of its subscript, unless that is ង ញ ន ម យ រ ល វ.
        {"km", "ស្ពាន ស្ពឺ ស្វាយ ក្រុង ព្រះ ភ្នំ ស្ត្រី ម្ដាយ ល្អ", "spean spoe svay krong preah phnum strei mday l'a"},
        // The bantoc, the nikahit and the reahmuk; ប before a subscript is p.
        {"km", "ចាស់ កាត់ ទាត់ ចង់ យប់ ប្រទេស", "chas kat teat chang yob prates"},
        {"km", "ខ្ញុំ ជុំ ចាំ ជាំ ធំ ដំ ដាំង ពាំង", "khnhom chum cham choam thum dam dang peang"},
        {"km", "កោះ ពុះ ដុះ ចេះ ស្រះ ពោះ", "kaoh puh doh cheh srah puoh"},
        // A consonant with no vowel sign opens a syllable or closes one.
        {"km", "នគរ សង្គម អង្គការ ចិត្ត មនុស្ស ខេត្ត កម្ពុជា បន្ទាយ",
         "nokor sangkom angkkar chett monuss khett Kampuchea banteay"},
        {"km", "រដ្ឋមន្ត្រី សម្ដី ពលរដ្ឋ សមុទ្រ ប្រាសាទ", "rodthmontrei samdei polrodth samutr prasat"},
        // The vowels that are letters, and ៉ ៊ ៍ ៌ ័ ៏.
        {"km", "ឥឡូវ ឪពុក ឯក ឬ ឧត្តម ឱកាស ឲ្យ", "elov oupuk ek roe ottam aokas aoy"},
        {"km", "ប៉ុន្មាន ស៊ី ហ្គាស ទេសចរណ៍ ធម៌ ព័ត៌មាន ជ័យ ក៏", "ponmean si hkas teschar thorm poartmean chey ka"},
        // ៗ writes the word again; ។ ends a sentence and ៕ a text; the digits.
        {"km", "ផ្សេងៗ ក្មេងៗ តូចៗ", "phseng phseng kmeng kmeng toch toch"},
        {"km", "ល្អណាស់។ ចប់៕ ឆ្នាំ ២០២៤", "l'a nas. chab. chhnam 2024"},
    };
    expect_spellings(rows);
}

// Cambodia's capital and twenty-four provinces, as its ministries and its
// maps in Latin letters write them.
TEST(Systems, KhmerProvincesAsCambodiaWritesThem)
{
    const Spelling rows[] = {
        {"km", "ភ្នំពេញ បន្ទាយមានជ័យ បាត់ដំបង កំពង់ចាម កំពង់ឆ្នាំង កំពង់ស្ពឺ",
         "Phnom Penh Banteay Meanchey Battambang Kampong Cham Kampong Chhnang Kampong Speu"},
        {"km", "កំពង់ធំ កំពត ខេត្តកណ្ដាល កែប កោះកុង ក្រចេះ មណ្ឌលគិរី",
         "Kampong Thom Kampot khett Kandal Kep Koh Kong Kratie Mondulkiri"},
        {"km", "ឧត្ដរមានជ័យ ប៉ៃលិន ព្រះសីហនុ ព្រះវិហារ ព្រៃវែង ពោធិ៍សាត់",
         "Oddar Meanchey Pailin Preah Sihanouk Preah Vihear Prey Veng Pursat"},
        {"km", "រតនគិរី សៀមរាប ស្ទឹងត្រែង ស្វាយរៀង តាកែវ ត្បូងឃ្មុំ",
         "Ratanakiri Siem Reap Stung Treng Svay Rieng Takeo Tbong Khmum"},
        // The same with the other ways they are typed: ្ត for ្ដ, ៏ for ៍, ី for ិ.
        {"km", "ខេត្តកណ្តាល ឧត្តរមានជ័យ ពោធិ៏សាត់ មណ្ឌលគីរី", "khett Kandal Oddar Meanchey Pursat Mondulkiri"},
        // ខេត្ត, ក្រុង and ខណ្ឌ before a name are written as words of their own; កណ្ដាល alone is the
        // middle, មានជ័យ victorious.
        {"km", "ខេត្តសៀមរាប ខេត្តកំពង់ធំ ក្រុងកែប ក្រុងភ្នំពេញ ខណ្ឌមានជ័យ កណ្ដាល មានជ័យ",
         "khett Siem Reap khett Kampong Thom krong Kep krong Phnom Penh khand Mean Chey kandal meanchey"},
    };
    expect_spellings(rows);
}

// The country, towns, the quarters of Phnom Penh, temples, rivers, islands
// and mountains, as maps and guides write them; and names that have no
// spelling of their own, which the rules write as words.
TEST(Systems, KhmerPlacesAsTheyAreWellKnown)
{
    const Spelling rows[] = {
        // The country, the towns, the quarters of the capital.
        {"km", "កម្ពុជា ខ្មែរ ព្រះរាជាណាចក្រកម្ពុជា", "Kampuchea Khmer Preah Reacheanachakr Kampuchea"},
        {"km", "ប៉ោយប៉ែត សិរីសោភ័ណ កំពង់សោម តាខ្មៅ បានលុង សែនមនោរម្យ ខេមរភូមិន្ទ",
         "Poipet Serei Saophoan Kampong Som Ta Khmau Banlung Sen Monorom Khemarak Phoumin"},
        {"km", "ដូនពេញ ចំការមន ទួលគោក ឫស្សីកែវ សែនសុខ ច្បារអំពៅ",
         "Daun Penh Chamkar Mon Tuol Kouk Russey Keo Sen Sok Chbar Ampov"},
        // Temples, rivers, lakes, islands and mountains.
        {"km", "អង្គរវត្ត អង្គរធំ បាយ័ន តាព្រហ្ម បន្ទាយស្រី ប្រាសាទព្រះវិហារ",
         "Angkor Wat Angkor Thom Bayon Ta Prohm Banteay Srei prasat Preah Vihear"},
        {"km", "ទន្លេសាប មេគង្គ ទន្លេបាសាក់ កោះរ៉ុង ភ្នំគូលែន ភ្នំបូកគោ",
         "Tonle Sap Mekong Tonle Bassac Koh Rong Phnom Kulen Phnom Bokor"},
        // Places with no spelling of their own: the rules write them as words, in small letters.
        {"km", "កំពង់ត្រាច កៀនស្វាយ មុខកំពូល ស្ទឹងហាវ គងពិសី ថ្មពួក",
         "kampongtrach kiensvay mukhkampul stoenghav kongpisei thmapuok"},
    };
    expect_spellings(rows);
}

// Sentences of several words with no space between them, as Khmer is
// written: the words are where ICU's word list cuts them.
TEST(Systems, KhmerSentencesWithoutSpaces)
{
    const Spelling rows[] = {
        {"km", "ខ្ញុំរស់នៅភ្នំពេញ", "khnhom rosnou Phnom Penh"},
        {"km", "ខ្ញុំស្រលាញ់ប្រទេសកម្ពុជា", "khnhom sraleanh prates Kampuchea"},
        {"km", "ប្រាសាទអង្គរវត្តនៅខេត្តសៀមរាប", "prasat Angkor Wat nou khett Siem Reap"},
        {"km", "ទន្លេមេគង្គហូរកាត់ខេត្តក្រចេះនិងខេត្តស្ទឹងត្រែង", "Tonle Mekong horkat khett Kratie ning khett Stung Treng"},
        {"km", "ភ្នំពេញជារាជធានីនៃព្រះរាជាណាចក្រកម្ពុជា។", "Phnom Penh chea reachtheani ney Preah Reacheanachakr Kampuchea."},
        {"km", "កុមារៗលេងនៅសាលារៀន", "komear komear leng nou salearien"},
        {"km", "សៀមរាបនិងបាត់ដំបងជាខេត្តធំ", "Siem Reap ning Battambang chea khett thum"},
    };
    expect_spellings(rows);
}

}  // namespace
