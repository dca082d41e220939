// -t and -l th against Thai as the Royal Thai General System writes it: the
// Royal Institute's own examples, the provinces' official names, Bangkok's
// districts, sentences the converter cuts into words, ๆ and silent letters.
#include <gtest/gtest.h>

#include "romanization/spelling_rows.h"

using namespace t2m;

namespace {

// The examples of the Royal Institute's own text (1999): its table of consonants
// and vowels, and the words of its rule on writing words apart.
TEST(Systems, ThaiAsTheRoyalInstitutesOwnExamples)
{
    const Spelling rows[] = {
        // Consonants at the start of a syllable and at its end (the Institute's table).
        {"th", "กา นก ขอ สุข โค ยุค ฆ้อง เมฆ งาม สงฆ์", "ka nok kho suk kho yuk khong mek ngam song"},
        {"th", "จีน อำนาจ ฉิ่ง ชิน คช เฌอ ซา ก๊าซ ทราย ศาล ทศ รักษา กฤษณ์ สี รส",
         "chin amnat ching chin khot choe sa kat sai san thot raksa krit si rot"},
        {"th", "ญาติ ชาญ ฎีกา กฎ บัณฑิต ปฏิมา ปรากฏ ตา จิต",
         "yat chan dika kot bandit patima prakot ta chit"},
        {"th", "ฐาน รัฐ มณฑล เฒ่า ถุง รถ ทอง บท ธง อาวุธ",
         "than rat monthon thao thung rot thong bot thong awut"},
        {"th", "ประณีต คุณ น้อย จน ใบ กาบ ปลา บาป ผึ้ง พาน ภาพ สำเภา ลาภ",
         "pranit khun noi chon bai kap pla bap phueng phan phap samphao lap"},
        {"th", "ฝา ฟัน เสิร์ฟ ม้า ชาม ยาย เรือ พร ลิง ศีล จุฬา กาฬ วัว หีบ ฮูก อ่าง",
         "fa fan soep ma cham yai ruea phon ling sin chula kan wua hip huk ang"},
        // The vowels, short and long alike; the implicit o of ลม.
        {"th", "ปะ วัน สรรพ มา สรร รำ มิ มีด นึก มือ ดุ ดู", "pa wan sap ma san ram mi mit nuek mue du du"},
        {"th", "เตะ เล็ง เลน แพะ แสง โละ โล่ ลม เกาะ นอน เลอะ เดิน เธอ",
         "te leng len phae saeng lo lo lom ko non loe doen thoe"},
        {"th", "เกี๊ยะ เลีย เลือด ผัวะ มัว รวม ใจ ไหม วัย สาย เมา ดาว",
         "kia lia lueat phua mua ruam chai mai wai sai mao dao"},
        {"th", "ลุย โดย ลอย เลื้อย มวย ลิ่ว เร็ว เลว แผล็ว แมว เลี้ยว",
         "lui doi loi lueai muai lio reo leo phlaeo maeo liao"},
        {"th", "ฤทธิ์ ฤดู ฤกษ์ อังกฤษ ฤๅ ฦ ฦๅ", "rit ruedu roek angkrit rue lue lue"},
        // Its examples of the whole: tones and silent letters left out; names word by word.
        {"th", "จันทร์ พระ แก้ว", "chan phra kaeo"},
        {"th", "สถาบันไทยคดีศึกษา", "Sathaban Thai Khadi Sueksa"},
        {"th", "ห้างแก้วฟ้า ถนนโชคชัย ซอยบุญมา", "Hang Kaeo Fa Thanon Chok Chai Soi Bun Ma"},
        {"th", "จานผี รถไฟ", "chanphi rotfai"},
    };
    expect_spellings(rows);
}

// The provinces under their official names (ISO 3166-2:TH) in the order of their
// codes, Bangkok first, then Pattaya City and หนองบัวลำภู. Each word of a name has
// a capital; the word list keeps every name whole.
TEST(Systems, ThaiProvincesAsTheyAreOfficiallyWritten)
{
    const Spelling rows[] = {
        {"th", "กรุงเทพมหานคร สมุทรปราการ นนทบุรี ปทุมธานี พระนครศรีอยุธยา อ่างทอง",
         "Krung Thep Maha Nakhon Samut Prakan Nonthaburi Pathum Thani Phra Nakhon Si Ayutthaya Ang Thong"},
        {"th", "ลพบุรี สิงห์บุรี ชัยนาท สระบุรี ชลบุรี ระยอง",
         "Lop Buri Sing Buri Chai Nat Saraburi Chon Buri Rayong"},
        {"th", "จันทบุรี ตราด ฉะเชิงเทรา ปราจีนบุรี นครนายก สระแก้ว",
         "Chanthaburi Trat Chachoengsao Prachin Buri Nakhon Nayok Sa Kaeo"},
        {"th", "นครราชสีมา บุรีรัมย์ สุรินทร์ ศรีสะเกษ อุบลราชธานี ยโสธร",
         "Nakhon Ratchasima Buri Ram Surin Si Sa Ket Ubon Ratchathani Yasothon"},
        {"th", "ชัยภูมิ อำนาจเจริญ บึงกาฬ ขอนแก่น อุดรธานี เลย",
         "Chaiyaphum Amnat Charoen Bueng Kan Khon Kaen Udon Thani Loei"},
        {"th", "หนองคาย มหาสารคาม ร้อยเอ็ด กาฬสินธุ์ สกลนคร นครพนม",
         "Nong Khai Maha Sarakham Roi Et Kalasin Sakon Nakhon Nakhon Phanom"},
        {"th", "มุกดาหาร เชียงใหม่ ลำพูน ลำปาง อุตรดิตถ์ แพร่",
         "Mukdahan Chiang Mai Lamphun Lampang Uttaradit Phrae"},
        {"th", "น่าน พะเยา เชียงราย แม่ฮ่องสอน นครสวรรค์ อุทัยธานี",
         "Nan Phayao Chiang Rai Mae Hong Son Nakhon Sawan Uthai Thani"},
        {"th", "กำแพงเพชร ตาก สุโขทัย พิษณุโลก พิจิตร เพชรบูรณ์",
         "Kamphaeng Phet Tak Sukhothai Phitsanulok Phichit Phetchabun"},
        {"th", "ราชบุรี กาญจนบุรี สุพรรณบุรี นครปฐม สมุทรสาคร สมุทรสงคราม",
         "Ratchaburi Kanchanaburi Suphan Buri Nakhon Pathom Samut Sakhon Samut Songkhram"},
        {"th", "เพชรบุรี ประจวบคีรีขันธ์ นครศรีธรรมราช กระบี่ พังงา ภูเก็ต",
         "Phetchaburi Prachuap Khiri Khan Nakhon Si Thammarat Krabi Phangnga Phuket"},
        {"th", "สุราษฎร์ธานี ระนอง ชุมพร สงขลา สตูล ตรัง",
         "Surat Thani Ranong Chumphon Songkhla Satun Trang"},
        {"th", "พัทลุง ปัตตานี ยะลา นราธิวาส พัทยา หนองบัวลำภู",
         "Phatthalung Pattani Yala Narathiwat Phatthaya Nong Bua Lam Phu"},
    };
    expect_spellings(rows);
}

// Bangkok's fifty districts under their official names, then places well known
// under their RTGS names.
TEST(Systems, ThaiBangkoksDistrictsAndWellKnownPlaces)
{
    const Spelling rows[] = {
        // Bangkok's districts.
        {"th", "พระนคร ดุสิต หนองจอก บางรัก บางเขน บางกะปิ ปทุมวัน",
         "Phra Nakhon Dusit Nong Chok Bang Rak Bang Khen Bang Kapi Pathum Wan"},
        {"th", "ป้อมปราบศัตรูพ่าย พระโขนง มีนบุรี ลาดกระบัง ยานนาวา สัมพันธวงศ์",
         "Pom Prap Sattru Phai Phra Khanong Min Buri Lat Krabang Yan Nawa Samphanthawong"},
        {"th", "พญาไท ธนบุรี บางกอกใหญ่ ห้วยขวาง คลองสาน ตลิ่งชัน บางกอกน้อย",
         "Phaya Thai Thon Buri Bangkok Yai Huai Khwang Khlong San Taling Chan Bangkok Noi"},
        {"th", "บางขุนเทียน ภาษีเจริญ หนองแขม ราษฎร์บูรณะ บางพลัด ดินแดง บึงกุ่ม",
         "Bang Khun Thian Phasi Charoen Nong Khaem Rat Burana Bang Phlat Din Daeng Bueng Kum"},
        {"th", "สาทร บางซื่อ จตุจักร บางคอแหลม ประเวศ คลองเตย สวนหลวง จอมทอง",
         "Sathon Bang Sue Chatuchak Bang Kho Laem Prawet Khlong Toei Suan Luang Chom Thong"},
        {"th", "ดอนเมือง ราชเทวี ลาดพร้าว บางแค หลักสี่ สายไหม คันนายาว",
         "Don Mueang Ratchathewi Lat Phrao Bang Khae Lak Si Sai Mai Khan Na Yao"},
        {"th", "สะพานสูง วังทองหลาง คลองสามวา บางนา ทวีวัฒนา ทุ่งครุ บางบอน",
         "Saphan Sung Wang Thonglang Khlong Sam Wa Bang Na Thawi Watthana Thung Khru Bang Bon"},
        // The country, its old names, rivers, islands and towns.
        {"th", "ประเทศไทย ไทย สยาม อยุธยา รัตนโกสินทร์ ล้านนา อีสาน",
         "Prathet Thai Thai Sayam Ayutthaya Rattanakosin Lan Na Isan"},
        {"th", "แม่น้ำเจ้าพระยา แม่น้ำโขง เกาะสมุย เกาะพะงัน เกาะเต่า เกาะช้าง",
         "Maenam Chao Phraya Maenam Khong Ko Samui Ko Pha Ngan Ko Tao Ko Chang"},
        {"th", "หัวหิน หาดใหญ่ ศรีราชา สัตหีบ แม่สาย แม่สอด เชียงแสน",
         "Hua Hin Hat Yai Si Racha Sattahip Mae Sai Mae Sot Chiang Saen"},
        {"th", "สุขุมวิท สีลม เยาวราช ราชดำเนิน สนามหลวง วัดพระแก้ว วัดอรุณ วัดโพธิ์",
         "Sukhumvit Si Lom Yaowarat Ratchadamnoen Sanam Luang Wat Phra Kaeo Wat Arun Wat Pho"},
    };
    expect_spellings(rows);
}

// Sentences written as Thai writes them, with no spaces: the converter cuts them
// into words; ordinary words are in small letters, names have capitals. เลย is a
// province after จังหวัด, a word after another.
TEST(Systems, ThaiSentencesOfOrdinaryWords)
{
    const Spelling rows[] = {
        {"th", "สวัสดีครับผมชื่อสมชาย", "sawatdi khrap phom chue somchai"},
        {"th", "วันนี้อากาศดีมาก", "wan ni akat di mak"},
        {"th", "ประเทศไทยมีเจ็ดสิบเจ็ดจังหวัด", "Prathet Thai mi chet sip chet changwat"},
        {"th", "เขาไปโรงเรียนทุกวัน", "khao pai rongrian thuk wan"},
        {"th", "ฉันอยากกินข้าวผัดกับไก่", "chan yak kin khao phat kap kai"},
        {"th", "คนไทยพูดภาษาไทย", "khon Thai phut phasa Thai"},
        {"th", "แม่น้ำเจ้าพระยาไหลผ่านกรุงเทพมหานคร", "Maenam Chao Phraya lai phan Krung Thep Maha Nakhon"},
        {"th", "เราจะไปเที่ยวเชียงใหม่เดือนหน้า", "rao cha pai thiao Chiang Mai duean na"},
        {"th", "บ้านของเพื่อนอยู่ใกล้ตลาด", "ban khong phuean yu klai talat"},
        {"th", "กรุณาเลือกแฟ้มที่ต้องการเปิด", "karuna lueak faem thi tongkan poet"},
        {"th", "ติดตั้งโปรแกรมเสร็จแล้ว", "tit tang prokraem set laeo"},
        {"th", "ไม่สามารถบันทึกข้อมูลได้", "mai samat banthuek khomun dai"},
        {"th", "ดีเลย จังหวัดเลย", "di loei changwat Loei"},
    };
    expect_spellings(rows);
}

// ๆ after a word, or after a space, types the word again.
TEST(Systems, ThaiMaiYamokRepeatsTheWord)
{
    const Spelling rows[] = {
        {"th", "เด็กๆ เล่นกันที่บ้าน", "dek dek len kan thi ban"},
        {"th", "เด็ก ๆ", "dek dek"},
        {"th", "ช้าๆ ได้พร้าเล่มงาม", "cha cha dai phra lem ngam"},
        {"th", "ดีๆ จริงๆ", "di di ching ching"},
        {"th", "ต่างๆ บ่อยๆ", "tang tang boi boi"},
    };
    expect_spellings(rows);
}

// A letter under ์ (with ร before it), ห and อ that only lead, ร after a final of
// Sanskrit words, ทร and ศร as s, and รร as a or an.
TEST(Systems, ThaiSilentLettersAreNotWritten)
{
    const Spelling rows[] = {
        {"th", "สัตว์ ศักดิ์ สิทธิ์ มนุษย์ ศาสตร์ พุทธ", "sat sak sit manut sat phut"},
        {"th", "หนอง หมอ หลวง ใหญ่ หวาน แหวน เหมือน", "nong mo luang yai wan waen muean"},
        {"th", "อยู่ อย่าง อยาก อย่า", "yu yang yak ya"},
        {"th", "มิตร บุตร สมุทร เพชร จักร ทราบ ทรง ศรี สร้าง เสร็จ",
         "mit but samut phet chak sap song si sang set"},
        {"th", "ธรรม กรรม พรรค บรรจุ สวรรค์ ธรรมชาติ", "tham kam phak banchu sawan thammachat"},
    };
    expect_spellings(rows);
}

// Syllables: o between two consonants, a where the syllable is open; a vowel
// written before a cluster or before the consonant that has the rest of it; finals
// of Pali words read again (วิทยุ witthayu, รัฐบาล ratthaban).
TEST(Systems, ThaiSyllablesAndImplicitVowels)
{
    const Spelling rows[] = {
        {"th", "ถนน ขนม ตลาด สบาย มหา นคร ชนะ คน นก ผม",
         "thanon khanom talat sabai maha nakhon chana khon nok phom"},
        {"th", "เจริญ เฉลิม เสด็จ แสดง เสมอ เฉพาะ", "charoen chaloem sadet sadaeng samoe chapho"},
        {"th", "เพลง ใคร ไกล แปล เปลี่ยน เครื่อง ความ ควาย",
         "phleng khrai klai plae plian khrueang khwam khwai"},
        {"th", "วิทยุ มหาวิทยาลัย พัฒนา รัฐบาล ราชการ ประวัติ ชาติ",
         "witthayu mahawitthayalai phatthana ratthaban ratchakan prawat chat"},
        {"th", "อุดร อุบล บุคคล ปรากฏ สาคร", "udon ubon bukkhon prakot sakhon"},
    };
    expect_spellings(rows);
}

}  // namespace
