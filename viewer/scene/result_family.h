// Result families: what the picture's contour colours show. The document's
// result commands set the mesh's family; the colourings and the member
// drawer read it.
#pragma once

enum ResultFamily : int {
  kFamilyNone = 0,
  kFamilyDisplacements = 1,
  kFamilyReactions = 2,
  kFamilyMaterials = 3,
  kFamilyTotalStress = 5,
  kFamilyTotalStrain = 6,
  kFamilyPrincipalStress = 7,
  kFamilyPrincipalStrain = 8,
  kFamilyTruss = 9,
  kFamilyReinforcement = 10,
  kFamilyTemperature = 12,
  kFamilyBondSlip = 13,
  kFamilyEndForces = 14,
  kFamilyDeformations = 15,
};
