/*
 * Gives code one shared set of string constants for naming stored elements and fields, in one
 * group per kind of record. The constants are only declared here; each needs exactly one
 * definition in a source file, so every includer refers to the same object and a changed value
 * does not recompile them. A global object in another source file whose initializer reads one of
 * these strings may run before that string is constructed, so read them from main() onwards.
 */
#pragma once

#include <string>

/// The names under which a record's elements and fields are stored. The first of each group names the
/// record itself; a value is unique only within its group. The spelling of names and values is fixed:
/// other components link against the first and stored folders hold the second.
namespace kro {

// Parameter map
extern const std::string PARAMNAME;
extern const std::string PARAMTYPE;

// Patient
extern const std::string PATIENT;
// NAME, SEX and BASE, and further down FLAG, UID, FORMAT, LEVEL and LABEL, carry no group prefix.
// The namespace keeps them apart from other variables but not from macros: a macro of the same
// name, defined before this point, would rewrite the declaration.
extern const std::string NAME;
extern const std::string FIRSTNAME;
extern const std::string BIRTHDATE;
extern const std::string DICOMID;
extern const std::string SEX;
extern const std::string BASE;
extern const std::string PATIENTDBID;
// Every group from this one on declares one key that ends in PARAM. Its place varies: it is last
// here, but second in the pipeline, link and process object groups.
extern const std::string PATIENTPARAM;

// Study
extern const std::string STUDY;
extern const std::string STUDYUID;
extern const std::string HOSPITAL;
extern const std::string MODALITY;
extern const std::string ACQUISITIONZONE;
extern const std::string RISID;
extern const std::string STUDYDBID;
extern const std::string STUDYPARAM;

// Acquisition
extern const std::string ACQUISITION;
extern const std::string INDEXACQUISITION;
extern const std::string ACQUISITIONDATE;
extern const std::string ACQUISITIONTIME;
extern const std::string IMAGETYPE;
extern const std::string BITSPERPIXEL;
extern const std::string BYTESPERPIXEL;
extern const std::string AXE;
extern const std::string FLAG;
extern const std::string SLICETHICKNESS;
extern const std::string NORMALDIR;
extern const std::string ISMAIN;
extern const std::string IMG3DFORMAT;
extern const std::string UID;
extern const std::string NETID;
extern const std::string LABOID;
extern const std::string DATESENDLABO;
extern const std::string DATERECEIVELABO;
extern const std::string DATESENDBDD;
extern const std::string DATEDISPORECONS;
extern const std::string ACQDBID;
extern const std::string PATIENTSIZE;
extern const std::string PATIENTWEIGTH;
extern const std::string RADIATIONS;
extern const std::string PRINTER;
extern const std::string PRINTERCORPORATION;
extern const std::string PATIENTPOSITION;
extern const std::string ACQUISITIONPARAM;

// Reconstruction
extern const std::string RECONSTRUCTION;
extern const std::string RECNAME;
extern const std::string STRUCTTYPE;
extern const std::string VISIBILITY;
// One key for each of four components. The organ dictionary has a set of its own, DOCOLORR to
// DOCOLORA, so choose the set by the record being read or written.
extern const std::string COLORR;
extern const std::string COLORG;
extern const std::string COLORB;
extern const std::string COLORA;
extern const std::string FORMAT;
extern const std::string ISCLOSED;
extern const std::string ISAUTO;
extern const std::string AVGVOLUME;
// The character before the final N is the digit 0, not a letter. Code that uses the key has to
// spell it that way.
extern const std::string VOLUMESTDDEVIATI0N;
extern const std::string VOLUMEPERCENTCONFIDENCE;
extern const std::string RECTIME;
extern const std::string RECPATH;
extern const std::string RECDBID;
extern const std::string ISMASKGENERATED;
extern const std::string LEVEL;
extern const std::string LABEL;
extern const std::string ISMT;
extern const std::string IS3DGENERATED;
extern const std::string TYPE3D;
extern const std::string RECDO;
extern const std::string RECIMAGE;
extern const std::string RECONSTRUCTIONPARAM;

// Image
extern const std::string IMAGE;
// Twelve keys follow, four properties times the three axes X, Y and Z. The number of axes is
// therefore fixed by the names: a fourth axis would need new keys.
extern const std::string IMGORIGINX;
extern const std::string IMGORIGINY;
extern const std::string IMGORIGINZ;
extern const std::string IMGSPACINGX;
extern const std::string IMGSPACINGY;
extern const std::string IMGSPACINGZ;
extern const std::string IMGBUFFERBEGINX;
extern const std::string IMGBUFFERBEGINY;
extern const std::string IMGBUFFERBEGINZ;
extern const std::string IMGBUFFERSIZEX;
extern const std::string IMGBUFFERSIZEY;
extern const std::string IMGBUFFERSIZEZ;
extern const std::string IMGPIXELTYPE;
extern const std::string IMGPATH;
extern const std::string IMGPARAM;
extern const std::string STRUCTANAT;

// Frame
extern const std::string FRAME;
extern const std::string FULLPATH;
extern const std::string ENDIANESS;
extern const std::string FRAMEPOSITIONX;
extern const std::string FRAMEPOSITIONY;
extern const std::string FRAMEPOSITIONZ;
extern const std::string FRAMEPARAM;

// Pipeline
extern const std::string PIPELINE;
extern const std::string PIPELINEPARAM;
extern const std::string PIPELINENAME;
extern const std::string PIPELINESTRUCTURETYPE;
extern const std::string ISVALIDATEDASORGAN;
extern const std::string ISUSINGROI;
extern const std::string PIPELINEROI;
extern const std::string PIPELINEINDEX;
extern const std::string PIPELINEPURPOSE;

// Link
extern const std::string LINK;
extern const std::string LINKPARAM;
// The next four keys form two pairs, SRC with SRCPORT and DEST with DESTPORT. All are plain
// strings, so the compiler does not notice when the two ends are exchanged.
extern const std::string LINKPOSRC;
extern const std::string LINKPOSRCPORT;
extern const std::string LINKPODEST;
extern const std::string LINKPODESTPORT;

// Process object
extern const std::string PROCESSOBJECT;
extern const std::string PROCESSOBJECTPARAM;
extern const std::string PROCESSOBJECTIMAGE;
extern const std::string PONAME;
extern const std::string POINPUTPORTSNUMBER;
extern const std::string POOUTPUTPORTSNUMBER;
extern const std::string POROI;
extern const std::string POINDEX;
extern const std::string POUPTODATE;

// Process object parameter
extern const std::string PROCESSOBJECTPARAMETER;
// Easily confused with PROCESSOBJECTPARAM of the group before and with PROCESSOBJECTPARAMETER just
// above. All three have the same type, so a mix-up compiles and shows only in the stored data.
extern const std::string PROCESSOBJECTPARAMETERPARAM;
extern const std::string POPNAME;
extern const std::string POPVALUE;

// Organ dictionary
extern const std::string DICTIONARY;
extern const std::string DOORGAN;
extern const std::string DOTYPE;
extern const std::string DOLABEL;
extern const std::string DOBELONGSTO;
extern const std::string DOISMEDICALSTRUCTURE;
extern const std::string DOAOCOLOR;
// Spelled with a C, unlike AVGVOLUME in the reconstruction group. Users of the symbol must keep
// this form to link.
extern const std::string DOAVGCOLUME;
extern const std::string DOVOLSTDDEVIATION;
extern const std::string DOEXAMSNB;
extern const std::string DOPOSITION;
extern const std::string DOICONPATH;
extern const std::string DOCOLORR;
extern const std::string DOCOLORG;
extern const std::string DOCOLORB;
extern const std::string DOCOLORA;
extern const std::string DOTEXTUREPATH;
extern const std::string DOAVGTRIANGLENB;
extern const std::string DOSEGMIN;
extern const std::string DOSEGMAX;
extern const std::string DOMODALITY;
extern const std::string DOSURFACEELASTICITY;
extern const std::string DOSURFACERUPTURE;
extern const std::string DOINTERIORRUPTURE;
extern const std::string DOCOMMENT;
extern const std::string DOPARAM;

} // namespace kro
