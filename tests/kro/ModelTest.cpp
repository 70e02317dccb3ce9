#include <kro/CPatient.hpp>
#include <kro/adopt.hpp>
#include <kro/keys.hpp>

#include <gmock/gmock.h>

#include <type_traits>

namespace {

using namespace kro;
using testing::ElementsAre;

template <class... Owners>
constexpr bool noneCanBeCopied = (... && !(std::is_copy_constructible_v<Owners> ||
                                           std::is_copy_assignable_v<Owners>));
static_assert(
    noneCanBeCopied<CPatient, CStudy, CAcquisition, Image, CFrame, CReconstruction, ProcessObject, Pipeline>);

using Deletions = std::vector<std::string>;

/// A model object that reports its deletion.
template <class Base>
class Watched : public Base {
public:
    template <class... Arguments>
    Watched(Deletions& deletions, std::string name, Arguments... arguments)
        : Base(arguments...), m_deletions(deletions), m_name(std::move(name))
    {
    }
    ~Watched() override { m_deletions.push_back(m_name); }

private:
    Deletions& m_deletions;
    std::string m_name;
};

TEST(Model, DeletingThePatientFreesEveryObjectOnce)
{
    Deletions log;
    char borrowed[4] = {};
    {
        CPatient patient("Doe", "Jo", "1", "19700101", true, "");
        adopt(patient.studies, new Watched<CStudy>(log, "study 0", "", "", "", &patient, ""));
        patient.studies.push_back(nullptr);
        auto* study = adopt(patient.studies, new Watched<CStudy>(log, "study 1", "", "", "", &patient, ""));
        study->acquisitions.push_back(nullptr);
        auto* acquisition =
            adopt(study->acquisitions, new Watched<CAcquisition>(log, "acquisition", 0u, "", study, "", ""));
        acquisition->frames.push_back(nullptr);
        adopt(acquisition->frames, new Watched<CFrame>(log, "frame", true, "", acquisition))->buffer =
            new unsigned char[4];
        acquisition->reconstructions.push_back(nullptr);
        auto* organ = adopt(acquisition->reconstructions,
                            new CReconstruction(true, 0, 0, 0, 0, "", "", acquisition, ""));
        replace<Image>(organ->image, new Watched<Image>(log, "mask"));
        organ->image->buffer = new char[4];
        replace<Image>(acquisition->image, new Watched<Image>(log, "image"));
        acquisition->structAnat = new Watched<Image>(log, "anatomy");
        acquisition->structAnat->buffer = borrowed;
        acquisition->structAnat->managesBuffer = false;

        auto* pipeline = acquisition->pipeline = new Watched<Pipeline>(log, "pipeline");
        pipeline->operators.push_back(nullptr);
        auto* nested = adopt(pipeline->operators, new Watched<Pipeline>(log, "nested"));
        pipeline->operators.push_back(nested);
        auto* op = adopt(nested->operators, new Watched<ProcessObject>(log, "operator"));
        adopt(op->parameters, new Watched<ProcessObjectParameter>(log, "parameter"));
        adopt(op->outputImages, new Watched<Image>(log, "output"));
        op->roiImage = new Watched<Image>(log, "region");
        nested->links.push_back({{op, 0}, {nested, 0}});
    }
    EXPECT_THAT(log, ElementsAre("study 1", "acquisition", "frame", "mask", "image", "anatomy", "pipeline",
                                 "nested", "operator", "parameter", "output", "region", "study 0"));
}

TEST(Model, TheLongAcquisitionConstructorDescribesTheMainImage)
{
    const CAcquisition acquisition("20040229", 3, "CT", "inr", "0/0/a.inr.gz", false, true, 0.5F, 0.75F, 2,
                                   2.5F, 41, nullptr);
    EXPECT_EQ(acquisition.image->path, "0/0/a.inr.gz");
    EXPECT_THAT(acquisition.image->spacing, ElementsAre(0.5F, 0.75F, 2));
    EXPECT_EQ(std::tie(acquisition.date, acquisition.imageType, acquisition.imageFormat, acquisition.uid),
              std::make_tuple("20040229", "CT", "inr", "unknown"));
    EXPECT_EQ(std::tie(acquisition.acquisitionIndex, acquisition.isMain, acquisition.isNormalDir,
                       acquisition.sliceThickness, acquisition.laboID),
              std::make_tuple(3u, false, true, 2.5F, 41u));
}

TEST(Model, AnOperatorKeepsOneImagePerOutputPort)
{
    ProcessObject op;
    op.setOutputPortsNumber(2);
    ASSERT_EQ(op.outputImages.size(), 2u);
    const Image* first = op.outputImages[0];
    op.setOutputPortsNumber(1);
    EXPECT_THAT(op.outputImages, ElementsAre(first));
    EXPECT_EQ(op.outputPortsNumber, 1u);
}

TEST(Model, TheOrganLinkFollowsTheDictionary)
{
    auto& organs = DictionaryOrgan::m_vectAllOrgans;
    organs.assign(2, {});
    organs[0].structureType = "liver";
    organs[1].structureType = "Liver";
    organs[1].params["origin"] = {"string", "first"};
    CReconstruction reconstruction(true, 0, 0, 0, 0, "", "", nullptr, "");
    EXPECT_FALSE(reconstruction.dictionaryOrgan);
    reconstruction.dictionaryOrgan = &organs[1];

    DictionaryOrgan repeat;
    repeat.structureType = "Liver";
    organs.resize(1000, repeat);
    EXPECT_EQ(reconstruction.dictionaryOrgan.get(), &organs[1]);
    EXPECT_EQ(reconstruction.dictionaryOrgan->params["origin"].second, "first");

    organs.clear();
    EXPECT_TRUE(reconstruction.dictionaryOrgan == nullptr);
}

TEST(Model, KeyNamesKeepTheirOddSpellings)
{
    EXPECT_THAT((std::vector{VOLUMESTDDEVIATI0N, PATIENTWEIGTH, DOAVGCOLUME, ENDIANESS, RISID, POPVALUE,
                             Image::AXIAL_ANGLE}),
                ElementsAre("VolStdDeviation", "PatientWeight", "AvgVolume", "LittleEndian", "RISId",
                            "literalValue", "AxialAngle"));
}

} // namespace
