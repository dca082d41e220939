// -t and -l against Lao as its readers write it today: the BGN/PCGN system
// of 1966 from its own tables, Laos's provinces and towns as ISO 3166-2:LA
// and the census write them, and phrases written without spaces, which the
// converter cuts into words with ICU's Lao word list and types with a space
// between them. Lao has no capitals: names take theirs from the rules.
//
// The rows that hold a name or a phrase the word list cuts in two or more
// (ຫຼວງ ນ້ຳ ທາ, ປາກ ເຊ, ເມືອງຫຼວງ ພະ ບາງ, ຂອບ ໃຈ ຫຼາຍ ໆ) depend on that
// cut: each word of it is spelled alone, the spaces between them typed.
#include <gtest/gtest.h>

#include "romanization/spelling_rows.h"

using namespace t2m;

namespace {

// The system's tables: the vowel nuclei with ກ, each consonant before the
// vowel າ and at a syllable's end, its example of ໆ (ແຊວໆ, which the word
// list cuts as ແຊວ ໆ), ຫ silent before a consonant it joins, tone marks.
TEST(Systems, LaoAsTheBgnPcgnTablesOwnExamples)
{
    const Spelling rows[] = {
        // a i u ou: short and long alike.
        {"lo", "ກະ ກັກ ກາ ກິ ກີ ກຶ ກື ກຸ ກູ", "ka kak ka ki ki ku ku kou kou"},
        // é è ô, before the consonant and over it.
        {"lo", "ເກະ ເກັກ ເກ ແກະ ແກັກ ແກ ໂກະ ກົກ ໂກ", "ke kek ke ke kek ke ko kok ko"},
        // o and eu.
        {"lo", "ເກາະ ກັອກ ກໍ ກອກ ເກິະ ເກີ ເກີດ", "ko kok ko kok keu keu keut"},
        // ia ua: the vowels of three letters.
        {"lo", "ເກັຽະ ກັຽກ ເກັຽ ກຽກ ເກຶອະ ເກຶອກ ເກືອ", "kia kiak kia kiak kua kuak kua"},
        // oua ai ao am.
        {"lo", "ກົວະ ກັວກ ກົວ ກວກ ໄກ ໃກ ເກົາ ກຳ", "koua kouak koua kouak kai kai kao kam"},
        // The consonants at a syllable's start: ຊ x, ຍ gn, ອ not written.
        {"lo", "ກາ ຂາ ຄາ ງາ ຈາ ສາ ຊາ ຍາ ດາ ຕາ ຖາ ທາ ນາ ບາ", "ka kha kha nga cha sa xa gna da ta tha tha na ba"},
        {"lo", "ປາ ຜາ ຝາ ພາ ຟາ ມາ ຢາ ຣາ ລາ ວາ ຫາ ອາ ຮາ", "pa pha fa pha fa ma ya ra la va ha a ha"},
        // ... and at its end: ຍ y, ດ t, ບ p, ວ o.
        {"lo", "ນາກ ນາງ ນາຍ ນາດ ນານ ນາບ ນາມ ນາວ", "nak nang nay nat nan nap nam nao"},
        // ໆ says the word again.
        {"lo", "ແຊວໆ", "xeo xeo"},
        // ຫ before ງ ຍ ນ ມ ລ ວ, and in ໜ ໝ ຫຼ, is not written.
        {"lo", "ໜອງ ໝາ ຫຼວງ ຫຍ້າ ຫວານ ຫງອຍ", "nong ma louang gna van ngoy"},
        // The four tone marks are not written.
        {"lo", "ປ່າ ປ້າ ປ໊າ ປ໋າ", "pa pa pa pa"},
    };
    expect_spellings(rows);
}

// The capital and the provinces as ISO 3166-2:LA and the census write them
// (Vientiane for the system's Viangchan); the provinces' seats and other
// towns, rivers and sights, as Laos writes them. A name that the word list
// cuts is written as the words it cuts, each with its capital.
TEST(Systems, LaoPlaceNamesAsTheyAreOfficiallyWritten)
{
    const Spelling rows[] = {
        {"lo", "ວຽງຈັນ ນະຄອນຫຼວງວຽງຈັນ ແຂວງວຽງຈັນ", "Vientiane Nakhonlouang Vientiane khoueng Vientiane"},
        {"lo", "ຜົ້ງສາລີ ອຸດົມໄຊ ບໍ່ແກ້ວ ຫຼວງພະບາງ ໄຊຍະບູລີ ຫົວພັນ ຊຽງຂວາງ",
         "Phongsali Oudomxai Bokeo Louangphabang Xaignabouli Houaphan Xiangkhouang"},
        {"lo", "ບໍລິຄຳໄຊ ຄຳມ່ວນ ສະຫວັນນະເຂດ ສາລະວັນ ເຊກອງ ຈຳປາສັກ ອັດຕະປື",
         "Bolikhamxai Khammouan Savannakhet Salavan Xekong Champasak Attapu"},
        // Cut as ຫຼວງ ນ້ຳ ທາ and ໄຊ ສົມບູນ.
        {"lo", "ຫຼວງນ້ຳທາ ໄຊສົມບູນ ແຂວງຫຼວງນ້ຳທາ", "Louang Nam Tha Xai Somboun khoueng Louang Nam Tha"},
        // The seats, cut as two words each; Pakse, Paksan and Xamneua as the
        // towns write themselves, not Pakxe, Pakxan and Xamnua.
        {"lo", "ປາກເຊ ທ່າແຂກ ໂພນສະຫວັນ ວັງວຽງ ຫ້ວຍຊາຍ ປາກຊັນ ຊຳເໜືອ",
         "Pak Se Tha Khek Phon Savan Vang Vieng Houay Xay Pak San Xam Neua"},
        {"lo", "ເມືອງໄຊ ລະມາມ ໂພນໂຮງ ສາມັກຄີໄຊ ອະນຸວົງ ໄກສອນພົມວິຫານ",
         "Muang Xai La Mam Phon Hong Samakkhi Xai Anouvong Kaysone Phomvihane"},
        // ເມືອງ (a district) before a name is the common word; the name after
        // it is the one word the province is named by.
        {"lo", "ເມືອງຫຼວງພະບາງ ເມືອງໄຊສົມບູນ", "muang Louangphabang muang Xai Somboun"},
        // The capital's districts, which the word list cuts into syllables.
        {"lo", "ຈັນທະບູລີ ສີໂຄດຕະບອງ ສີສັດຕະນາກ ໄຊທານີ", "Chantha Bou Li Si Khot Tabong Si Satta Nak Xai Thani"},
        {"lo", "ແມ່ນ້ຳຂອງ ນ້ຳງື່ມ ນ້ຳອູ ພະທາດຫຼວງ ວັດພູ ທົ່ງໄຫຫີນ",
         "Me Nam Khong Nam Ngum Nam Ou Phathat Louang Vat Phou Thong Haihin"},
        {"lo", "ລາວ ປະເທດລາວ ປະເທດໄທ ຫວຽດນາມ", "Lao pathet Lao pathet Thai Vietnam"},
        // The words of the names alone are common words, in small letters.
        {"lo", "ໄຊ ນ້ຳ ປາກ ເມືອງ ຂອງ ວຽງ", "xai nam pak muang khong viang"},
    };
    expect_spellings(rows);
}

// Phrases written as Lao writes them, without spaces: the country's name,
// a greeting, and Debian's messages (iso-codes, keyboard-configuration).
// Every row depends on how the words are cut.
TEST(Systems, LaoPhrasesWithoutSpaces)
{
    const Spelling rows[] = {
        {"lo", "ສາທາລະນະລັດປະຊາທິປະໄຕປະຊາຊົນລາວ", "Sathalanalat Paxathipatai Paxaxon Lao"},
        {"lo", "ສະບາຍດີ ຂອບໃຈຫຼາຍໆ", "sabaydi khopchai lay lay"},
        {"lo", "ກະລຸນາເລືອກຮູບແບບຂອງແປ້ນພິມຂອງເຄື່ອງນີ້", "kalouna luak houpbep khong pen phim khong khuang ni"},
        {"lo", "ປະເທດກຳປູເຈຍ ປະເທດການາດາ ປະເທດດານມາກ", "pathet kampouchia pathet kanada pathet danmak"},
        {"lo", "ທ່ານຈະຕ້ອງມີວິທີການສັບປ່ຽນໂຄງຮ່າງແປ້ນພິມ", "than cha tong mi vithikan sappian khong hang pen phim"},
        // ໆ within a word of the list says its syllable again, and after a
        // word alone (ອື່ນ ໆ) that word.
        {"lo", "ຕ່າງໆ ເລັກໆນ້ອຍໆ ອື່ນໆ", "tang tang lek lek noy noy un un"},
    };
    expect_spellings(rows);
}

// A small fixture for each rule of the syllable, in common words.
TEST(Systems, LaoSyllables)
{
    const Spelling rows[] = {
        // A preposed vowel after its consonant; ວ after a consonant as ou.
        {"lo", "ເມືອງ ແຂວງ ຄວາມ ກວ້າງ ຂອງ ຄົນ ເດັກ ເຂົ້າ", "muang khoueng khouam kouang khong khon dek khao"},
        // ອ before a vowel not written, ອ as the vowel o.
        {"lo", "ອອກ ອື່ນ ອາຫານ ສະອາດ ເອົາ ໂອກາດ ໃຈອ່ອນ", "ok un ahan saat ao okat chaion"},
        // ວ: v at the start, o at the end, ou after a consonant, oua as the vowel.
        {"lo", "ວັດ ຂາວ ແກ້ວ ຂວາ ຄວນ ຫົວ ຫ້ວຍ ວຽງ ໄກວ", "vat khao keo khoua khouan houa houay viang kouai"},
        // ຍ gn and y, ເ◌ຍ ia; ຫ silent where it joins, h where a final follows it.
        {"lo", "ຍາກ ນາຍ ເສຍ ໃຫຍ່ ໃໝ່ ເຫັນ ແຫວນ ແຫ່ງຊາດ", "gnak nay sia gnai mai hen ven hengxat"},
        {"lo", "ເສລີ ສະຫງວນ ເລື້ອຍ ເຫຼືອງ ຂຽວ", "seli sangouan luay luang khiao"},
        // A consonant without a vowel: ô before its final, a before the next syllable.
        {"lo", "ຄນ ຖນົນ ກງສູນ", "khon thanon kongsoun"},
        // ຣ and ລ after a consonant in words from other languages.
        {"lo", "ອາເມຣິກາ ຄລິນິກ ກາເຟ", "amerika khlinik kafe"},
        // ນໍ້າ as ນ້ຳ, ເເ as ແ; ຯລຯ.
        {"lo", "ນໍ້າ ເເບບ ຯລຯ", "nam bep etc."},
    };
    expect_spellings(rows);
}

}  // namespace
