// Calculate dialog: the results of a finished cluster-level run reach the document's first data
// set and the channel grouper here, on the GUI thread, so nothing draws them while they change.
#include "dialogs/calculate/qvornacalculatedialog.h"

#include "data/dataset.h"
#include "docks/qvornachannelgrouper.h"
#include "document/qvornadoc.h"

namespace QVornaDialogs {

void QVornaCalculateDialog::takeClusterResults() {
  if (!calculatorThread.clusterResultsReady)
    return;
  calculatorThread.clusterResultsReady = false;
  if (links.doc && !links.doc->dataSets.isEmpty() && links.doc->dataSets.first())
    links.doc->dataSets.first()->spareMat = calculatorThread.clusterSumMatrix;
  if (links.channelGrouper) {
    links.channelGrouper->setResultMatrix(calculatorThread.clusterGroupMatrix);
    clusterGroupsPending = true;
  }
}

} // namespace QVornaDialogs
