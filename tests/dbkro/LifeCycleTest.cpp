#include "ClientFixture.hpp"

#include <random>

namespace {

using LifeCycle = ClientFixture;

std::string randomBytes(std::size_t count, unsigned int seed)
{
    std::mt19937 random(seed);
    std::string bytes(count, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random());
    return bytes;
}

kro::ProcessObject* addOperator(kro::Pipeline& pipeline, const char* name, const char* output)
{
    auto* op = kro::adopt(pipeline.operators, new kro::ProcessObject);
    op->operatorName = name;
    op->setOutputPortsNumber(1);
    op->outputImages[0]->path = output;
    return op;
}

TEST_F(LifeCycle, APatientIsAddedFetchedUpdatedAndDeletedWithItsFiles)
{
    service.setChunkSizes({1000, 700});
    const std::string name = "L\303\251a <&> \351";
    organs.emplace_back().structureType = "Liver";
    organs.back().comment = "the liver";
    Patient local = makePatient(name, {7, 8});
    local->params["weight"] = {"double", "71.5"};
    kro::CAcquisition* first = firstAcquisition(local);
    first->image->bufferSize[2] = 42;
    addReconstructionTo(first, "Liver", "0/0/liver.trian", "0/0/mask.inr.gz")->label = 3;
    first->pipeline = new kro::Pipeline;
    // Two operators of one name, and links that the order of the list does not give away.
    auto* second = addOperator(*first->pipeline, "Threshold", "p/b");
    auto* nested = kro::adopt(first->pipeline->operators, new kro::Pipeline);
    auto* start = addOperator(*first->pipeline, "Threshold", "p/a");
    auto* inner = addOperator(*nested, "Erode", "p/c");
    auto* innerStart = addOperator(*nested, "Dilate", "p/d");
    nested->links = {{{inner, 0}, {innerStart, 0}}};
    first->pipeline->links = {
        {{second, 1}, {start, 0}}, {{nested, 2}, {second, 0}}, {{start, 0}, {first->pipeline, 0}}};
    unsigned int seed = 0;
    for (const char* file :
         {"7/image", "8/image", "0/0/liver.trian", "0/0/Liver/image.inr.gz", "p/a", "p/b", "p/c", "p/d"}) {
        ++seed;
        source.write(file, randomBytes(seed * 500, seed));
    }

    client.addPatient(local.get(), source / "");
    EXPECT_EQ(service.files().at("7:0/0/mask.inr.gz"), source.read("0/0/Liver/image.inr.gz"));

    organs.clear();
    const Patient fetched(client.getPatient(name, "Jean", "19700131", target / "new"));
    ASSERT_TRUE(fetched);
    EXPECT_EQ(outline(*fetched), name + " North:7,8");
    EXPECT_EQ(fetched->params, local->params);
    EXPECT_EQ(fetched->idDicom, local->idDicom);
    kro::CAcquisition* acquisition = firstAcquisition(fetched);
    EXPECT_EQ(acquisition->image->bufferSize[2], 42u);
    EXPECT_EQ(acquisition->reconstructions.at(0)->label, 3);
    EXPECT_EQ(acquisition->reconstructions[0]->dictionaryOrgan->comment, "the liver");
    const auto& ops = acquisition->pipeline->operators;
    ASSERT_EQ(ops.size(), 3u);
    EXPECT_EQ(acquisition->pipeline->links,
              (std::list<kro::Link>{{{ops[0], 1}, {ops[2], 0}},
                                    {{ops[1], 2}, {ops[0], 0}},
                                    {{ops[2], 0}, {acquisition->pipeline, 0}}}));
    const auto& within = dynamic_cast<kro::Pipeline&>(*ops[1]);
    EXPECT_EQ(within.links,
              (std::list<kro::Link>{{{within.operators.at(0), 0}, {within.operators.at(1), 0}}}));
    EXPECT_EQ(target.files().size(), source.files().size());
    for (const auto& [file, bytes] : source.files())
        EXPECT_EQ(target.read("new/" + file), bytes) << file;

    fetched->firstname = "Paul";
    acquisition->uid = "changed";
    target.write("new/p/d", "shorter");
    client.updatePatient(fetched.get(), target / "new");
    const Patient updated(client.getPatient(name, "Paul", "19700131", source / ""));
    ASSERT_TRUE(updated);
    EXPECT_EQ(outline(*updated), name + " North:7,8");
    EXPECT_EQ(firstAcquisition(updated)->uid, "changed");
    EXPECT_EQ(source.read("p/d"), "shorter");
    EXPECT_EQ(updated->dbID, fetched->dbID);
    EXPECT_EQ(updated->studies[0]->dbID, fetched->studies[0]->dbID);
    EXPECT_EQ(firstAcquisition(updated)->dbID, acquisition->dbID);

    kro::replace<kro::Pipeline>(acquisition->pipeline, nullptr);
    target.write("new/7/image", "third");
    client.updateAcquisition(fetched.get(), target / "new");
    EXPECT_EQ(service.files(), (Files{{"7:0/0/liver.trian", source.read("0/0/liver.trian")},
                                      {"7:0/0/mask.inr.gz", source.read("0/0/Liver/image.inr.gz")},
                                      {"7:7/image", "third"},
                                      {"8:8/image", source.read("8/image")}}));

    const Files localFiles = target.files();
    client.deleteAcquisition(acquisition);
    EXPECT_EQ(outlines(client.getPatientsList()), name + " North:8");
    EXPECT_EQ(service.files(), (Files{{"8:8/image", source.read("8/image")}}));

    client.deletePatient(fetched.get());
    EXPECT_EQ(service.state(), "");
    EXPECT_EQ(target.files(), localFiles);
}

} // namespace
